/*
 * Wraps one prepared Firebird statement: the constructor prepares it in its transaction, turns the
 * input and output metadata into ColumnInfo lists and sizes one message buffer for each. setParam
 * converts each value into the input buffer through writeParam; execute sends that buffer and, for
 * a cursor, decodes every fetched row from the output buffer through readColumn. Prepare, execute,
 * fetch and close all go through fb::watched, so each is bounded by the connection's answer watch.
 */
#include "firebird/Statement.h"

#include "firebird/Connection.h"
#include "firebird/WatchedCall.h"
#include "firebird/Transaction.h"
#include "firebird/Win1252.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace brovik::firebird {

using namespace Firebird;

namespace {

// Character set ids compared against ColumnInfo::charSet; any other id is treated as Windows-1252.
constexpr unsigned kCharSetOctets = 1;
constexpr unsigned kCharSetUtf8 = 4;

// One ColumnInfo per item of the message, in index order, with offsets into the message buffer
// this metadata describes.
std::vector<ColumnInfo> describe(IMessageMetadata* meta) {
    std::vector<ColumnInfo> out;
    fb::call([&](ThrowStatusWrapper* st) {
        const unsigned n = meta->getCount(st);
        for (unsigned i = 0; i < n; ++i) {
            ColumnInfo c;
            c.name = QString::fromUtf8(meta->getAlias(st, i));
            // The low bit of a Firebird type flags a nullable column; clearing it leaves the plain
            // type the switches below compare.
            c.sqlType = meta->getType(st, i) & ~1u;
            // Firebird's scale is zero or negative: NUMERIC(9,2) reports -2, kept here as 2.
            c.scale = -meta->getScale(st, i);
            c.length = meta->getLength(st, i);
            c.charSet = meta->getCharSet(st, i);
            c.offset = meta->getOffset(st, i);
            c.nullOffset = meta->getNullOffset(st, i);
            out.push_back(c);
        }
    });
    return out;
}

QString decodeText(const ColumnInfo& c, const char* p, int size) {
    if (c.charSet == kCharSetUtf8) return QString::fromUtf8(p, size);
    // OCTETS are taken byte for byte, as Latin-1 maps each byte to the code point of the same
    // value.
    if (c.charSet == kCharSetOctets) return QString::fromLatin1(p, size);
    return fromWin1252(p, size);
}

QByteArray encodeText(const ColumnInfo& c, const QString& s) {
    if (c.charSet == kCharSetUtf8) return s.toUtf8();
    if (c.charSet == kCharSetOctets) return s.toLatin1();
    return toWin1252(s);
}

// Ten to the power places: 2 gives 100, zero or negative places give 1.
qint64 decimalFactor(int places) {
    qint64 p = 1;
    while (places-- > 0) p *= 10;
    return p;
}

[[noreturn]] void badParam(int index, const QString& text, const char* kind) {
    throw ClientError(
        QStringLiteral("Parameter %1: '%2' is not a valid %3 value").arg(index + 1).arg(text, QLatin1String(kind)));
}

// Text as typed by a person or a program: either decimal separator.
double parseNumber(int index, const QString& text) {
    // Both separators become '.', so "12,5" and "12.5" both read as 12.5, while text holding both
    // fails.
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok) badParam(index, text, "numeric");
    return d;
}

// The value as a scaled integer for an integer or decimal parameter.
qint64 scaledValue(const ColumnInfo& c, int index, const SqlValue& v) {
    // With scale 2 (factor 100): qint64 7 gives 700; "12,5" fails as an integer and goes through
    // parseNumber to llround(1250.0) = 1250; double 0.125 gives llround(12.5) = 13.
    const qint64 factor = decimalFactor(c.scale);
    if (auto p = std::get_if<qint64>(&v)) return *p * factor;
    if (auto p = std::get_if<bool>(&v)) return (*p ? 1 : 0) * factor;
    if (auto p = std::get_if<QString>(&v)) {
        bool ok = false;
        const qint64 n = p->trimmed().toLongLong(&ok);
        if (ok) return n * factor;
        return std::llround(parseNumber(index, *p) * static_cast<double>(factor));
    }
    if (auto p = std::get_if<double>(&v)) return std::llround(*p * static_cast<double>(factor));
    // Only a date, a time stamp or null is left here; the message names the value "date".
    badParam(index, QStringLiteral("date"), "numeric");
}

double floatValue(int index, const SqlValue& v) {
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<qint64>(&v)) return static_cast<double>(*p);
    if (auto p = std::get_if<bool>(&v)) return *p ? 1.0 : 0.0;
    if (auto p = std::get_if<QString>(&v)) return parseNumber(index, *p);
    badParam(index, QStringLiteral("date"), "floating point");
}

QString textValue(const SqlValue& v) {
    if (auto p = std::get_if<QString>(&v)) return *p;
    if (auto p = std::get_if<qint64>(&v)) return QString::number(*p);
    // Doubles keep 15 significant digits; time stamps keep milliseconds.
    if (auto p = std::get_if<double>(&v)) return QString::number(*p, 'g', 15);
    if (auto p = std::get_if<bool>(&v)) return *p ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (auto p = std::get_if<QDate>(&v)) return p->toString(Qt::ISODate);
    if (auto p = std::get_if<QDateTime>(&v)) return p->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return {};
}

QDateTime dateTimeValue(int index, const SqlValue& v) {
    if (auto p = std::get_if<QDateTime>(&v)) return *p;
    // A bare date becomes midnight of that day.
    if (auto p = std::get_if<QDate>(&v)) return QDateTime(*p, QTime(0, 0));
    if (auto p = std::get_if<QString>(&v)) {
        // Formats are tried in order and the first valid parse wins, so a slashed date reads day
        // first; text matching none is refused.
        for (const char* f :
             {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime d = QDateTime::fromString(p->trimmed(), QLatin1String(f));
            if (d.isValid()) return d;
        }
    }
    badParam(index, textValue(v), "date");
}

// memcpy reads and writes a value at any offset of the byte buffers, free of alignment and
// aliasing rules.
template <class T>
void put(char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}
template <class T>
T get(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

ISC_TIMESTAMP encodeTimestamp(const QDateTime& d) {
    const QTime t = d.time();
    // The library's time fraction counts tenths of a millisecond, hence msec * 10 here and f / 10
    // in decodeTime.
    return ISC_TIMESTAMP{fb::util()->encodeDate(d.date().year(), d.date().month(), d.date().day()),
                         fb::util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10)};
}

QDate decodeDate(ISC_DATE d) {
    unsigned y = 0, m = 0, day = 0;
    fb::util()->decodeDate(d, &y, &m, &day);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day));
}

QTime decodeTime(ISC_TIME t) {
    unsigned h = 0, m = 0, s = 0, f = 0;
    fb::util()->decodeTime(t, &h, &m, &s, &f);
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(f / 10));
}

void writeParam(const ColumnInfo& c, int index, const SqlValue& v, char* buf) {
    // Each parameter's value sits at its own offset of the shared input buffer; its null indicator
    // is left to the caller.
    char* p = buf + c.offset;
    switch (c.sqlType) {
    case SQL_SHORT: {
        const qint64 n = scaledValue(c, index, v);
        // The range check is on the scaled value: with scale 2, 400 becomes 40000 and is refused
        // as a small integer.
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
            badParam(index, textValue(v), "small integer");
        put<qint16>(p, static_cast<qint16>(n));
        break;
    }
    case SQL_LONG: {
        const qint64 n = scaledValue(c, index, v);
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            badParam(index, textValue(v), "integer");
        put<qint32>(p, static_cast<qint32>(n));
        break;
    }
    case SQL_INT64: put<qint64>(p, scaledValue(c, index, v)); break;
    case SQL_FLOAT: put<float>(p, static_cast<float>(floatValue(index, v))); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: put<double>(p, floatValue(index, v)); break;
    case SQL_BOOLEAN: {
        const auto* b = std::get_if<bool>(&v);
        // A bool is stored as is; any other value counts as true when its scaled value is nonzero,
        // so "0" gives false and "x" is refused.
        put<unsigned char>(p, b ? *b : scaledValue(c, index, v) != 0);
        break;
    }
    case SQL_TYPE_DATE: {
        const QDate d = dateTimeValue(index, v).date();
        put<ISC_DATE>(p, fb::util()->encodeDate(d.year(), d.month(), d.day()));
        break;
    }
    case SQL_TIMESTAMP: put<ISC_TIMESTAMP>(p, encodeTimestamp(dateTimeValue(index, v))); break;
    case SQL_TEXT:
    case SQL_VARYING: {
        const QByteArray bytes = encodeText(c, textValue(v));
        // The limit is checked in encoded bytes, so in a UTF-8 column a multi-byte character
        // counts more than once.
        if (static_cast<unsigned>(bytes.size()) > c.length)
            throw ClientError(
                QStringLiteral("Parameter %1: text of %2 characters is longer than the %3 the statement takes")
                    .arg(index + 1)
                    .arg(bytes.size())
                    .arg(c.length));
        // CHAR is padded with spaces to its full length; VARCHAR gets a two-byte length and then
        // the bytes, and the rest of its slot keeps whatever an earlier value left there.
        if (c.sqlType == SQL_TEXT) {
            std::memset(p, ' ', c.length);
            std::memcpy(p, bytes.constData(), bytes.size());
        } else {
            put<quint16>(p, static_cast<quint16>(bytes.size()));
            std::memcpy(p + 2, bytes.constData(), bytes.size());
        }
        break;
    }
    default: throw ClientError(QStringLiteral("Parameter %1: type %2 is not supported").arg(index + 1).arg(c.sqlType));
    }
}

SqlValue readColumn(const ColumnInfo& c, const char* buf) {
    // A nonzero indicator means null, whatever the value bytes hold.
    if (get<qint16>(buf + c.nullOffset)) return SqlValue{};
    const char* p = buf + c.offset;
    switch (c.sqlType) {
    case SQL_SHORT: return SqlValue{qint64{get<qint16>(p)}};
    case SQL_LONG: return SqlValue{qint64{get<qint32>(p)}};
    case SQL_INT64: return SqlValue{get<qint64>(p)};
    case SQL_FLOAT: return SqlValue{double{get<float>(p)}};
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return SqlValue{get<double>(p)};
    case SQL_BOOLEAN: return SqlValue{get<unsigned char>(p) != 0};
    case SQL_TYPE_DATE: return SqlValue{decodeDate(get<ISC_DATE>(p))};
    // A time of day alone comes back as a QDateTime on a fixed date.
    case SQL_TYPE_TIME: return SqlValue{QDateTime(QDate(1899, 12, 30), decodeTime(get<ISC_TIME>(p)))};
    case SQL_TIMESTAMP: {
        const auto ts = get<ISC_TIMESTAMP>(p);
        return SqlValue{QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time))};
    }
    // CHAR is read at its full declared length, padding included.
    case SQL_TEXT: return SqlValue{decodeText(c, p, static_cast<int>(c.length))};
    case SQL_VARYING: return SqlValue{decodeText(c, p + 2, get<quint16>(p))};
    default: throw ClientError(QStringLiteral("Column %1: type %2 is not supported").arg(c.name).arg(c.sqlType));
    }
}

std::atomic<long> g_executions{0};

}  // namespace

long Statement::executions() { return g_executions.load(); }

Statement::Statement(Transaction& transaction, const QString& sql) : transaction_(&transaction) {
    IAttachment* att = transaction.connection().attachment();
    ITransaction* tra = transaction.handle();
    const QByteArray text = toWin1252(sql);
    Connection& connection = transaction.connection();
    // Until prepare returns nothing has been acquired, so a failure here needs no release.
    statement_ = fb::watched(connection, att, [&](ThrowStatusWrapper* st) {
        return att->prepare(st, tra, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    });
    // From here on a failure releases whatever was obtained before rethrowing, since no destructor
    // runs for a constructor that throws.
    try {
        fb::call([&](ThrowStatusWrapper* st) {
            inMeta_ = statement_->getInputMetadata(st);
            outMeta_ = statement_->getOutputMetadata(st);
            const unsigned type = statement_->getType(st);
            // Only SELECT and SELECT ... FOR UPDATE open a cursor in execute; every other
            // statement is a single execute call.
            cursor_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
            inBuffer_ = QByteArray(static_cast<qsizetype>(inMeta_->getMessageLength(st)), '\0');
            outBuffer_ = QByteArray(static_cast<qsizetype>(outMeta_->getMessageLength(st)), '\0');
        });
        params_ = describe(inMeta_);
        columns_ = describe(outMeta_);
    } catch (...) {
        releaseAll();
        throw;
    }
    // Every parameter starts as null (indicator -1), so one that is never set is sent as NULL.
    for (const ColumnInfo& c : params_) put<qint16>(inBuffer_.data() + c.nullOffset, -1);
}

Statement::~Statement() { releaseAll(); }

void Statement::releaseAll() {
    if (outMeta_) outMeta_->release();
    if (inMeta_) inMeta_->release();
    if (statement_) statement_->release();
    // The pointers are cleared so a second releaseAll does nothing.
    outMeta_ = inMeta_ = nullptr;
    statement_ = nullptr;
}

void Statement::setParam(int index, const SqlValue& value) {
    if (index < 0 || index >= paramCount())
        throw ClientError(QStringLiteral("Parameter index %1 out of range").arg(index + 1));
    const ColumnInfo& c = params_[index];
    char* buf = inBuffer_.data();
    // Null only sets the indicator; the old value bytes stay behind, and paramKey skips them.
    if (std::holds_alternative<std::monostate>(value)) {
        put<qint16>(buf + c.nullOffset, -1);
        return;
    }
    // The indicator changes only after writeParam returns, so a refused value leaves it as it was.
    writeParam(c, index, value, buf);
    put<qint16>(buf + c.nullOffset, 0);
}

QByteArray Statement::paramKey() const {
    QByteArray key;
    const char* buf = inBuffer_.constData();
    for (const ColumnInfo& c : params_) {
        const bool null = get<qint16>(buf + c.nullOffset) != 0;
        // Key layout: for each parameter 'N', or 'V' followed by its raw bytes.
        key.append(null ? 'N' : 'V');
        if (null) continue;
        // A shorter text leaves the bytes of a longer one behind it in the buffer.
        const unsigned size = c.sqlType == SQL_VARYING ? 2 + get<quint16>(buf + c.offset) : c.length;
        // After "abcd" and then "ab" on a VARCHAR the slot holds the length 2 and "abcd"; the key
        // takes only the length and "ab".
        key.append(buf + c.offset, size);
    }
    return key;
}

void Statement::execute(const std::function<void(std::vector<SqlValue>&&)>& onRow) {
    // handle() starts the transaction when it is not active yet.
    ITransaction* tra = transaction_->handle();
    Connection& connection = transaction_->connection();
    // Each call is bounded on its own: a long result that keeps coming never times out.
    const auto wait = [&](auto&& f) { return fb::watched(connection, connection.attachmentIfAny(), f); };
    // Incremented before the server call, so failed executions are counted too.
    ++g_executions;
    // Without a cursor any output lands in outBuffer_ and onRow is never called.
    if (!cursor_) {
        wait([&](ThrowStatusWrapper* st) {
            statement_->execute(st, tra, inMeta_, inBuffer_.data(), outMeta_, outBuffer_.data());
        });
        return;
    }
    fb::Ref<IResultSet> rs(wait([&](ThrowStatusWrapper* st) {
        return statement_->openCursor(st, tra, inMeta_, inBuffer_.data(), outMeta_, 0);
    }));
    // Each row is fetched into the same output buffer and decoded before the next fetch overwrites
    // it; any fetch result other than RESULT_OK ends the loop.
    while (wait([&](ThrowStatusWrapper* st) { return rs->fetchNext(st, outBuffer_.data()); }) == IStatus::RESULT_OK) {
        std::vector<SqlValue> row;
        row.reserve(columns_.size());
        for (const ColumnInfo& c : columns_) row.push_back(readColumn(c, outBuffer_.data()));
        if (onRow) onRow(std::move(row));
    }
    wait([&](ThrowStatusWrapper* st) { rs->close(st); });  // releases on success
    // Reached only after close succeeded; if a fetch, the row callback or close throws, rs still
    // holds the result set when it goes out of scope.
    rs.release();
}

}  // namespace brovik::firebird
