/*
 * Formats numbers, hex digits and strings for PdfBytes without the C library. Digits are built
 * right to left in a stack buffer and appended in one go.
 */
#include "reports/PdfSyntax.h"

#include <array>
#include <cmath>

namespace brovik::reports {
namespace {

// Powers of ten indexed by the number of decimal places; decimals must lie in 0 to 6.
constexpr std::array<std::uint64_t, 7> kScale = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Digits of `value`, at least `minDigits` of them, written backwards ending before `end`;
// returns where they begin. Pages hold millions of numbers: no allocation per digit.
char* digitsBefore(char* end, std::uint64_t value, int minDigits) {
    int written = 0;
    // A do-while loop, so a zero value still writes one digit; leading zeros pad the result up to
    // minDigits.
    do {
        *--end = char('0' + value % 10);
        value /= 10;
        ++written;
    } while (value != 0 || written < minDigits);
    return end;
}

}  // namespace

PdfBytes& PdfBytes::number(double value, int decimals) {
    const std::uint64_t scale = kScale[std::size_t(decimals)];
    // Example with 2 decimals: 12.3456 rounds to 1235, giving 12 and fraction 35, so 12.35. 1.5
    // gives 150, whose fraction 50 trims to 5 with one place, so 1.5. 0.05 gives fraction 5,
    // padded to 05, so 0.05.
    const std::int64_t scaled = std::llround(value * double(scale));
    const std::uint64_t magnitude = scaled < 0 ? std::uint64_t(-scaled) : std::uint64_t(scaled);
    std::array<char, 48> text;
    char* const end = text.data() + text.size();
    char* begin = end;
    std::uint64_t fraction = magnitude % scale;
    if (fraction != 0) {
        int places = decimals;
        for (; fraction % 10 == 0; --places) fraction /= 10;
        begin = digitsBefore(begin, fraction, places);
        *--begin = '.';
    }
    begin = digitsBefore(begin, magnitude / scale, 1);
    // The sign is tested on the rounded value, so -0.004 at two places prints 0, not -0.
    if (scaled < 0) *--begin = '-';
    bytes_.append(begin, std::size_t(end - begin));
    return *this;
}

PdfBytes& PdfBytes::integer(std::int64_t value) {
    std::array<char, 24> text;
    char* const end = text.data() + text.size();
    char* begin = digitsBefore(end, value < 0 ? std::uint64_t(-value) : std::uint64_t(value), 1);
    if (value < 0) *--begin = '-';
    bytes_.append(begin, std::size_t(end - begin));
    return *this;
}

PdfBytes& PdfBytes::hex16(std::uint16_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Upper-case and always four digits; for example, 42 gives 002A.
    const char digits[4] = {kHex[value >> 12], kHex[(value >> 8) & 0xf], kHex[(value >> 4) & 0xf], kHex[value & 0xf]};
    bytes_.append(digits, 4);
    return *this;
}

PdfBytes& PdfBytes::literal(std::string_view text) {
    bytes_.push_back('(');
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') bytes_.push_back('\\');
        // A bare carriage return inside a literal would be read as a line end; escaping it keeps
        // it as the character itself.
        if (c == '\r') {
            bytes_.append("\\r");
            continue;
        }
        bytes_.push_back(c);
    }
    bytes_.push_back(')');
    return *this;
}

PdfBytes& PdfBytes::reference(int object) {
    integer(object);
    // The generation number is always 0.
    bytes_.append(" 0 R");
    return *this;
}

}  // namespace brovik::reports
