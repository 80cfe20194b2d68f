/*
 * Maps a database failure to the clerk's short Portuguese cause. Only firebird::IBError failures
 * are considered, and their cause() is looked up in a fixed table where the first match wins.
 */
#include "app/FailureCauseText.h"

#include "firebird/IBError.h"

namespace brovik::app {
namespace {

using firebird::FailureCause;

struct CauseText {
    FailureCause cause;
    const char* text;
};

// A cause absent from this table yields an empty text, and ClickOutcome then falls back to the
// library's message.
constexpr CauseText kCauseTexts[] = {
    {FailureCause::FileMissing, "arquivo não encontrado"},
    {FailureCause::NoPermission, "sem permissão"},
    {FailureCause::FileInUse, "arquivo em uso por outro programa"},
    {FailureCause::ServerDown, "servidor não responde"},
    {FailureCause::ConnectionLost, "conexão perdida"},
    {FailureCause::LoginRefused, "usuário ou senha recusados"},
    {FailureCause::MissingRoutine, "procedimento ausente no banco"},
    {FailureCause::MissingObject, "tabela ou coluna ausente no banco"},
    {FailureCause::DamagedFile, "arquivo danificado ou não é um banco"},
    {FailureCause::RowValues, "valor inválido nos dados"},
};

}  // namespace

QString portugueseCause(const dataset::DatabaseError& failure) {
    const auto* library = dynamic_cast<const firebird::IBError*>(&failure);
    // Any other DatabaseError has no cause to read.
    if (!library) return {};
    for (const CauseText& row : kCauseTexts)
        if (row.cause == library->cause()) return QString::fromUtf8(row.text);
    return {};
}

}  // namespace brovik::app
