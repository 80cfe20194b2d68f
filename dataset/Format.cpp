/*
 * Turns numbers and dates into text under one process-wide set of regional settings, built on
 * first use and reached through settings(). A number pattern is parsed into a NumberPattern. The
 * value's magnitude is split into integer and fraction digit strings and rounded as text. assemble
 * then pads, groups and adds the sign and literal text. formatInteger and formatFloat feed
 * formatDecimal whenever the digits fit in 64 bits. formatParts builds dates token by token from a
 * QDate and a QTime, not from a local QDateTime.
 */
#include "dataset/Format.h"

#include <cmath>
#include <QRegularExpression>
#include <cstdlib>

namespace brovik::dataset::fmt {
namespace {

RegionalSettings plantSettings() {
    RegionalSettings s;
    s.decimalSeparator = u',';
    s.thousandSeparator = u'.';
    s.dateSeparator = u'/';
    s.timeSeparator = u':';
    s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.longMonthNames = {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    s.shortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"), QStringLiteral("Abr"),
                         QStringLiteral("Mai"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
                         QStringLiteral("Set"), QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    s.longDayNames = {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                      QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                      QStringLiteral("Sábado")};
    s.shortDayNames = {QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"), QStringLiteral("Qua"),
                       QStringLiteral("Qui"), QStringLiteral("Sex"), QStringLiteral("Sab")};
    return s;
}

RegionalSettings& settings() {
    // A function-local static is initialised once, on the first call. applyRegionalSettings
    // assigns over it in place, so references handed out by regional() stay valid.
    static RegionalSettings s = plantSettings();
    return s;
}

// A number pattern taken apart: literal text before and after the digit placeholders.
struct NumberPattern {
    QString prefix, suffix;
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
};

// The digit section runs from the first to the last of 0, #, "." and ",". Text before it is the
// prefix and text after it is the suffix; other characters inside the section are dropped. For
// example, "#,##0.00" gives thousands on, one integer digit, and two decimals at minimum and at
// maximum.
NumberPattern parsePattern(QStringView p) {
    NumberPattern np;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0) first = i;
            last = i;
        }
    }
    // With no placeholder, the whole pattern is prefix and the number follows it unpadded.
    if (first < 0) {
        np.prefix = p.toString();
        return np;
    }
    np.prefix = p.left(first).toString();
    np.suffix = p.mid(last + 1).toString();
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = p[i];
        if (c == u'.') afterPoint = true;
        else if (c == u',') np.thousands = np.thousands || !afterPoint;
        else if (c == u'0') {
            // A "0" after the point raises the minimum to every place so far: "0.#0" gives a
            // minimum and maximum of 2.
            if (afterPoint) np.minDecimals = ++np.maxDecimals;
            else ++np.minIntDigits;
        } else if (c == u'#') {
            if (afterPoint) ++np.maxDecimals;
        }
    }
    return np;
}

// digits: the absolute value as plain decimal digits with `decimals` digits after the point.
QString assemble(const NumberPattern& np, bool negative, QString intPart, QString fracPart) {
    while (fracPart.size() > np.minDecimals && fracPart.endsWith(u'0')) fracPart.chop(1);
    // A lone zero integer is dropped when the pattern demands no integer digit. So "#.##" writes
    // 0.5 as ",5".
    if (intPart == u"0" && np.minIntDigits == 0) intPart.clear();
    while (intPart.size() < np.minIntDigits) intPart.prepend(u'0');
    if (np.thousands) {
        // Separators go in from the right, three digits at a time. Inserting at i leaves the
        // positions to its left unchanged, so "1234567" becomes "1.234.567".
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, settings().thousandSeparator);
    }
    QString out = np.prefix;
    // The minus sign is written only when a nonzero digit survived rounding. So -0.001 with "0.00"
    // prints "0,00", not "-0,00". The sign goes after the prefix.
    if (negative && (intPart.contains(QRegularExpression(QStringLiteral("[1-9]"))) ||
                     fracPart.contains(QRegularExpression(QStringLiteral("[1-9]")))))
        out += u'-';
    out += intPart;
    if (!fracPart.isEmpty()) out += settings().decimalSeparator + fracPart;
    // When every digit was dropped (0 under "#"), a single "0" still appears.
    if (intPart.isEmpty() && fracPart.isEmpty()) out += u'0';
    return out + np.suffix;
}

// Values of 100 or more keep all their digits.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

const RegionalSettings& regional() { return settings(); }

void applyRegionalSettings() { settings() = plantSettings(); }

QString formatDecimal(QStringView pattern, qint64 scaled, int scale) {
    const NumberPattern np = parsePattern(pattern);
    const bool negative = scaled < 0;
    // Work on the magnitude as text so nothing passes through binary floating point.
    QString digits = QString::number(negative ? -static_cast<quint64>(scaled) : static_cast<quint64>(scaled));
    while (digits.size() <= scale) digits.prepend(u'0');
    // Zeros were prepended until at least one integer digit exists: scaled 5 at scale 2 becomes
    // "005", which gives "0" and "05". Negating through quint64 keeps the smallest qint64
    // representable.
    QString intPart = digits.left(digits.size() - scale);
    QString fracPart = digits.right(scale);
    // Example: scaled 12995 at scale 3 under "0.00". The deciding digit is "5", the fraction
    // becomes "99", and the carry turns "1299" into "1300", which prints "13,00".
    if (fracPart.size() > np.maxDecimals) {
        // Round half away from zero at maxDecimals places.
        const bool up = fracPart[np.maxDecimals] >= u'5';
        fracPart.truncate(np.maxDecimals);
        if (up) {
            QString all = intPart + fracPart;
            qsizetype i = all.size() - 1;
            for (; i >= 0; --i) {
                if (all[i] == u'9') all[i] = u'0';
                else {
                    all[i] = QChar(all[i].unicode() + 1);
                    break;
                }
            }
            // A carry through all nines needs a new leading digit: 9.99 under "0" becomes "10".
            if (i < 0) all.prepend(u'1');
            intPart = all.left(all.size() - np.maxDecimals);
            fracPart = all.right(np.maxDecimals);
        }
    }
    while (intPart.size() > 1 && intPart.startsWith(u'0')) intPart.remove(0, 1);
    return assemble(np, negative, intPart, fracPart);
}

// At scale 0 the fraction is empty, so no rounding or decimal part ever appears unless the pattern
// forces zeros.
QString formatInteger(QStringView pattern, qint64 value) { return formatDecimal(pattern, value, 0); }

QString formatFloat(QStringView pattern, double value) {
    // NaN and infinities skip the pattern and print as QString::number writes them.
    if (!std::isfinite(value)) return QString::number(value);
    const NumberPattern np = parsePattern(pattern);
    // Round in decimal text, not in binary: 18 significant digits of the double are exact enough.
    QString text = QString::number(std::fabs(value), 'f', std::min(np.maxDecimals + 3, 18));
    // The three extra places let formatDecimal do the final half-away rounding on decimal digits.
    // 2.675 prints as "2.67500" with five places and so rounds to "2,68" under "0.00".
    const qsizetype point = text.indexOf(u'.');
    const QString intPart = point < 0 ? text : text.left(point);
    const QString fracPart = point < 0 ? QString() : text.mid(point + 1);
    bool ok = false;
    // toLongLong fails when the joined digits do not fit in 64 bits. The fallback below then cuts
    // the fraction to maxDecimals without rounding.
    const qint64 scaled = (intPart + fracPart).toLongLong(&ok);
    if (ok) {
        const int scale = static_cast<int>(fracPart.size());
        return formatDecimal(pattern, value < 0 ? -scaled : scaled, scale);
    }
    // Too large for 64 bits: no rounding worth doing.
    return assemble(np, value < 0, intPart, fracPart.left(np.maxDecimals));
}

namespace {

// Dates are formatted from their parts: a local QDateTime would consult the time zone
// (a system call) for every date printed.
QString formatParts(QStringView pattern, const QDate& d, const QTime& t) {
    const RegionalSettings& s = settings();
    QString out;
    qsizetype i = 0;
    // Counts the letters equal to c, ignoring case, from the current position, so "DD" and "dd"
    // both read as a run of two.
    auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote runs to the end of the
        // pattern.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // QDate::dayOfWeek is 1 for Monday to 7 for Sunday, so % 7 maps Sunday to 0 to match the
        // Sunday-first name lists. Four or more d's give the long name.
        if (lc == u'd') {
            const qsizetype n = run(u'd');
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += twoDigits(d.day());
            else if (n == 3) out += s.shortDayNames.value(d.dayOfWeek() % 7);
            else out += s.longDayNames.value(d.dayOfWeek() % 7);
            i += n;
        } else if (lc == u'm') {
            // "m" is always the month; minutes are written with "n".
            const qsizetype n = run(u'm');
            if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += twoDigits(d.month());
            else if (n == 3) out += s.shortMonthNames.value(d.month() - 1);
            else out += s.longMonthNames.value(d.month() - 1);
            i += n;
        } else if (lc == u'y') {
            const qsizetype n = run(u'y');
            // One or two y's give the last two digits of the year; three or more give the year
            // padded to four.
            out += n <= 2 ? twoDigits(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += n;
        } else if (lc == u'h' || lc == u'n' || lc == u's') {
            const qsizetype n = run(lc);
            const int v = lc == u'h' ? t.hour() : lc == u'n' ? t.minute() : t.second();
            // Two or more letters zero-pad the hour, minute or second; one letter writes it
            // plainly.
            out += n >= 2 ? twoDigits(v) : QString::number(v);
            i += n;
        } else if (c == u'/') {
            out += s.dateSeparator;
            ++i;
        } else if (c == u':') {
            out += s.timeSeparator;
            ++i;
        } else {
            // Any other character, letters included, is copied as it stands.
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

QString formatDateTime(QStringView pattern, const QDateTime& value) {
    return formatParts(pattern, value.date(), value.time());
}

// With midnight as the time, any h, n or s tokens in a date pattern print zeros.
QString formatDate(QStringView pattern, const QDate& value) { return formatParts(pattern, value, QTime(0, 0)); }

QString generalNumber(double value) {
    // Negative zero also compares equal here, so it prints "0" rather than "-0".
    if (value == 0.0) return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = e < 0 ? text : text.left(e);
    mantissa.replace(u'.', settings().decimalSeparator);
    if (e < 0) return mantissa;
    // 1.5e+20 is written 1,5E20, as the general form writes exponents.
    const int exponent = text.mid(e + 1).toInt();
    return mantissa + u'E' + QString::number(exponent);
}

}  // namespace brovik::dataset::fmt
