#include "reports/PdfSyntax.h"

#include <array>
#include <cmath>

namespace brovik::reports {
namespace {

constexpr std::array<std::int64_t, 7> kScale = {1, 10, 100, 1000, 10000, 100000, 1000000};

void appendDigits(std::string& out, std::uint64_t value, int minDigits) {
    std::array<char, 24> digits;
    int n = 0;
    do {
        digits[std::size_t(n++)] = char('0' + value % 10);
        value /= 10;
    } while (value != 0 || n < minDigits);
    while (n > 0) out.push_back(digits[std::size_t(--n)]);
}

}  // namespace

PdfBytes& PdfBytes::number(double value, int decimals) {
    const std::int64_t scale = kScale[std::size_t(decimals)];
    const std::int64_t scaled = std::llround(value * double(scale));
    if (scaled < 0) bytes_.push_back('-');
    const std::uint64_t magnitude = std::uint64_t(scaled < 0 ? -scaled : scaled);
    appendDigits(bytes_, magnitude / std::uint64_t(scale), 1);
    std::uint64_t fraction = magnitude % std::uint64_t(scale);
    if (fraction == 0) return *this;
    int places = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    bytes_.push_back('.');
    appendDigits(bytes_, fraction, places);
    return *this;
}

PdfBytes& PdfBytes::integer(std::int64_t value) {
    if (value < 0) bytes_.push_back('-');
    appendDigits(bytes_, std::uint64_t(value < 0 ? -value : value), 1);
    return *this;
}

PdfBytes& PdfBytes::hex16(std::uint16_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) bytes_.push_back(kHex[(value >> shift) & 0xf]);
    return *this;
}

PdfBytes& PdfBytes::literal(std::string_view text) {
    bytes_.push_back('(');
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') bytes_.push_back('\\');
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
    bytes_.append(" 0 R");
    return *this;
}

}  // namespace brovik::reports
