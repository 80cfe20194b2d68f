/*
 * Reduces a library status vector to one FailureCause. causeOf walks the vector's tagged entries
 * in order; library codes are looked up in one table and system error numbers in another, and the
 * first entry either table knows decides. A vector that is null or holds no known entry gives
 * Other.
 */
#include "firebird/FailureCause.h"

#include <firebird/Interface.h>

#include <cerrno>

namespace brovik::firebird {
namespace {

// One table row: a library code or errno value and the cause it settles.
struct CodeCause {
    long code;
    FailureCause cause;
};

// Library codes that settle the cause. Codes that only frame others ("Dynamic SQL Error",
// "I/O error during ... operation") are absent, so the next entry decides.
constexpr CodeCause kLibraryCodes[] = {
    {isc_arith_except, FailureCause::RowValues},
    {isc_convert_error, FailureCause::RowValues},
    {isc_string_truncation, FailureCause::RowValues},
    {isc_transliteration_failed, FailureCause::RowValues},
    {isc_malformed_string, FailureCause::RowValues},
    {isc_exception_integer_divide_by_zero, FailureCause::RowValues},
    {isc_exception_integer_overflow, FailureCause::RowValues},
    {isc_exception_float_overflow, FailureCause::RowValues},
    {isc_date_range_exceeded, FailureCause::RowValues},
    {isc_except, FailureCause::RowValues},
    {isc_except2, FailureCause::RowValues},
    {isc_no_priv, FailureCause::NoPermission},
    {isc_lock_dir_access, FailureCause::NoPermission},
    {isc_already_opened, FailureCause::FileInUse},
    {isc_network_error, FailureCause::ServerDown},
    {isc_net_read_err, FailureCause::ConnectionLost},
    {isc_net_write_err, FailureCause::ConnectionLost},
    {isc_conn_lost, FailureCause::ConnectionLost},
    {isc_lost_db_connection, FailureCause::ConnectionLost},
    {isc_shutdown, FailureCause::ConnectionLost},
    {isc_att_shutdown, FailureCause::ConnectionLost},
    {isc_shutinprog, FailureCause::ConnectionLost},
    {isc_login, FailureCause::LoginRefused},
    {isc_dsql_procedure_err, FailureCause::MissingRoutine},
    {isc_dsql_function_err, FailureCause::MissingRoutine},
    {isc_dsql_relation_err, FailureCause::MissingObject},
    {isc_dsql_field_err, FailureCause::MissingObject},
    {isc_prcnotdef, FailureCause::MissingRoutine},
    {isc_funnotdef, FailureCause::MissingRoutine},
    {isc_relnotdef, FailureCause::MissingObject},
    {isc_fldnotdef, FailureCause::MissingObject},
    {isc_fldnotdef2, FailureCause::MissingObject},
    {isc_bad_db_format, FailureCause::DamagedFile},
    {isc_badodsver, FailureCause::DamagedFile},
    {isc_db_corrupt, FailureCause::DamagedFile},
};

// System errors an I/O failure carries; the embedded engine's file lock fails with EAGAIN.
constexpr CodeCause kSystemErrors[] = {
    {ENOENT, FailureCause::FileMissing}, {EACCES, FailureCause::NoPermission}, {EPERM, FailureCause::NoPermission},
    {EROFS, FailureCause::NoPermission}, {EAGAIN, FailureCause::FileInUse},
};

// A plain linear search; Other means "not in the table", which causeOf takes as a reason to keep
// scanning.
template <std::size_t N>
FailureCause find(const CodeCause (&table)[N], long code) {
    for (const CodeCause& row : table)
        if (row.code == code) return row.cause;
    return FailureCause::Other;
}

}  // namespace

FailureCause causeOf(const std::intptr_t* v) {
    if (!v) return FailureCause::Other;
    // Each entry is a tag followed by its value; the loop stops at the end tag or at the first
    // known code.
    while (*v != isc_arg_end) {
        const std::intptr_t type = *v++;
        FailureCause found = FailureCause::Other;
        // Only library codes and system errors are looked up; other tags leave found as Other.
        if (type == isc_arg_gds) found = find(kLibraryCodes, static_cast<long>(*v));
        if (type == isc_arg_unix) found = find(kSystemErrors, static_cast<long>(*v));
        if (found != FailureCause::Other) return found;
        // v already points past the tag; a counted string holds a length and a pointer, so it
        // skips two slots, every other tag one. In {gds, isc_io_error, unix, EAGAIN, end} the I/O
        // code is not listed, so EAGAIN decides: FileInUse.
        v += type == isc_arg_cstring ? 2 : 1;
    }
    return FailureCause::Other;
}

}  // namespace brovik::firebird
