/*
 * Reads and writes one cell of a dataset's current-row buffer by index, converting between the
 * stored variant alternative and the column's FieldType. Decimal columns store a scaled qint64,
 * which the readers divide by decimalFactor of the column's scale and setValue multiplies by it.
 * Readers accept several stored forms and raise DataError through badConversion when a text or
 * kind cannot be converted. setValue converts by placing the new value in the cell and reusing the
 * readers, then restores the old value if one of them throws.
 */
#include "dataset/Field.h"

#include "dataset/DataError.h"
#include "dataset/Dataset.h"
#include "dataset/Format.h"

#include <cmath>
#include <limits>

namespace brovik::dataset {
namespace {

// Plain decimal text of a scaled value, regional decimal separator, no trailing zeros.
QString decimalText(qint64 scaled, int scale) {
    // Scale 2 builds the mask "0.##", with one optional digit for each decimal place.
    return fmt::formatDecimal(scale > 0 ? QStringLiteral("0.") + QString(scale, u'#') : QStringLiteral("0"), scaled,
                              scale);
}

[[noreturn]] void badConversion(const Field& f, const QString& text, const char* kind) {
    throw DataError(
        QStringLiteral("'%1' is not a valid %2 value for field %3").arg(text, QLatin1String(kind), f.name()));
}

}  // namespace

const FieldDef& Field::def() const { return dataset_->fieldDefs()[index_]; }

const Value& Field::value() const { return dataset_->buffer()[index_]; }

bool Field::isNull() const { return dataset::isNull(value()); }

qint64 Field::asLargeInt() const {
    const Value& v = value();
    if (auto p = std::get_if<qint64>(&v)) {
        // Integer division truncates toward zero, so the fractional part of a decimal is dropped
        // rather than rounded.
        if (type() == FieldType::Decimal) return *p / decimalFactor(def().scale);
        return *p;
    }
    // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (auto p = std::get_if<double>(&v)) return static_cast<qint64>(std::llround(*p));
    if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
    if (auto p = std::get_if<QString>(&v)) {
        const QString t = p->trimmed();
        // Blank text reads as 0, while "4.5" or "12a" fails toLongLong and raises.
        if (t.isEmpty()) return 0;
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok) badConversion(*this, *p, "integer");
        return n;
    }
    if (dataset::isNull(v)) return 0;
    badConversion(*this, asString(), "integer");
}

int Field::asInteger() const {
    const qint64 n = asLargeInt();
    // For example, 3000000000 fits a qint64 but not an int, so it raises.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        badConversion(*this, QString::number(n), "integer");
    return static_cast<int>(n);
}

double Field::asFloat() const {
    const Value& v = value();
    if (auto p = std::get_if<qint64>(&v)) {
        if (type() == FieldType::Decimal)
            return static_cast<double>(*p) / static_cast<double>(decimalFactor(def().scale));
        return static_cast<double>(*p);
    }
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<bool>(&v)) return *p ? 1.0 : 0.0;
    if (auto p = std::get_if<QString>(&v)) {
        QString t = p->trimmed();
        if (t.isEmpty()) return 0.0;
        // The regional separator becomes '.' before parsing, so with a comma separator "12,5"
        // reads as 12.5.
        t.replace(fmt::regional().decimalSeparator, u'.');
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok) badConversion(*this, *p, "floating point");
        return d;
    }
    if (dataset::isNull(v)) return 0.0;
    badConversion(*this, asString(), "floating point");
}

QString Field::asString() const {
    const Value& v = value();
    return std::visit(
        [this](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return {};
            else if constexpr (std::is_same_v<T, qint64>)
                return type() == FieldType::Decimal ? decimalText(x, def().scale) : QString::number(x);
            else if constexpr (std::is_same_v<T, double>) return fmt::generalNumber(x);
            else if constexpr (std::is_same_v<T, QString>) return x;
            else if constexpr (std::is_same_v<T, bool>) return x ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, QDate>) return fmt::formatDate(u"dd/mm/yyyy", x);
            else {
                // A date-time at exactly midnight prints as the date alone, as in 05/03/2024.
                if (x.time() == QTime(0, 0)) return fmt::formatDateTime(u"dd/mm/yyyy", x);
                return fmt::formatDateTime(u"dd/mm/yyyy hh:nn:ss", x);
            }
        },
        v);
}

bool Field::asBoolean() const {
    const Value& v = value();
    if (auto p = std::get_if<bool>(&v)) return *p;
    if (dataset::isNull(v)) return false;
    if (auto p = std::get_if<QString>(&v)) {
        // Text must be "true" or "false" in any case, so "yes" or "1" stored as text raises.
        if (p->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (p->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        badConversion(*this, *p, "boolean");
    }
    // For numbers, any nonzero value is true after llround, so a stored 0.4 reads as false and 0.6
    // as true.
    return asLargeInt() != 0;
}

QDate Field::asDate() const {
    const Value& v = value();
    if (auto p = std::get_if<QDate>(&v)) return *p;
    if (auto p = std::get_if<QDateTime>(&v)) return p->date();
    if (dataset::isNull(v)) return {};
    // Numbers, text and booleans are not converted to dates; they raise instead.
    badConversion(*this, asString(), "date");
}

QDateTime Field::asDateTime() const {
    const Value& v = value();
    if (auto p = std::get_if<QDateTime>(&v)) return *p;
    if (auto p = std::get_if<QDate>(&v)) return QDateTime(*p, QTime(0, 0));
    if (dataset::isNull(v)) return {};
    badConversion(*this, asString(), "date and time");
}

QString Field::displayText() const {
    const QString& mask = def().displayFormat;
    // A null field ignores the mask and reads as empty text through asString.
    if (mask.isEmpty() || isNull()) return asString();
    switch (type()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: return fmt::formatInteger(mask, asLargeInt());
    // The mask is applied to the raw scaled integer together with the column's scale.
    case FieldType::Decimal: return fmt::formatDecimal(mask, std::get<qint64>(value()), def().scale);
    case FieldType::Float:
    case FieldType::Currency: return fmt::formatFloat(mask, asFloat());
    case FieldType::Date: return fmt::formatDate(mask, asDate());
    case FieldType::DateTime: return fmt::formatDateTime(mask, asDateTime());
    default: return asString();
    }
}

void Field::clear() { dataset_->buffer()[index_] = Value{}; }

void Field::setLargeInt(qint64 v) { setValue(Value{v}); }
void Field::setFloat(double v) { setValue(Value{v}); }
void Field::setString(const QString& v) { setValue(Value{v}); }
void Field::setBoolean(bool v) { setValue(Value{v}); }
void Field::setDate(const QDate& v) { setValue(Value{v}); }
void Field::setDateTime(const QDateTime& v) { setValue(Value{v}); }

void Field::setValue(const Value& v) {
    Value& cell = dataset_->buffer()[index_];
    // A null value clears the cell without any conversion, whatever the column type.
    if (dataset::isNull(v)) {
        cell = Value{};
        return;
    }
    // Convert through a scratch buffer so the readers above do the work once.
    const Value previous = cell;
    cell = v;
    try {
        switch (type()) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
            // Integers are stored as given, and other kinds go through asLargeInt, so "42" stores
            // 42 and 2.5 stores 3.
            cell = Value{std::holds_alternative<qint64>(v) ? std::get<qint64>(v) : asLargeInt()};
            break;
        case FieldType::Decimal: {
            // A whole number is taken as whole units and scaled up, while a double or text is
            // scaled and then rounded with llround.
            if (std::holds_alternative<qint64>(v)) {
                cell = Value{std::get<qint64>(v) * decimalFactor(def().scale)};
            } else {
                const double d = asFloat();
                cell = Value{static_cast<qint64>(std::llround(d * static_cast<double>(decimalFactor(def().scale))))};
            }
            break;
        }
        case FieldType::Float:
        case FieldType::Currency: cell = Value{asFloat()}; break;
        case FieldType::Text:
        case FieldType::FixedText: {
            QString s = std::holds_alternative<QString>(v) ? std::get<QString>(v) : asString();
            // A size of 0 means no limit; with size 5, "ABCDEFG" is stored as "ABCDE".
            if (def().size > 0 && s.size() > def().size) s.truncate(def().size);
            cell = Value{s};
            break;
        }
        case FieldType::Boolean: cell = Value{asBoolean()}; break;
        // Text written into a date column raises in asDate, and the catch below then restores the
        // previous cell.
        case FieldType::Date: cell = Value{asDate()}; break;
        case FieldType::DateTime: cell = Value{asDateTime()}; break;
        }
    } catch (...) {
        // Restoring keeps the row as it was before the failed write, rather than leaving the
        // scratch value in the cell.
        cell = previous;
        throw;
    }
}

}  // namespace brovik::dataset
