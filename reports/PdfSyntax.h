#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brovik::reports {

// Bytes of PDF syntax built up in memory. Numbers are written in fixed point without the
// C library: the output must not depend on the locale, and pages hold millions of them.
class PdfBytes {
public:
    // `value` rounded to `decimals` places, trailing zeros and a lone point dropped.
    PdfBytes& number(double value, int decimals = 2);
    PdfBytes& integer(std::int64_t value);
    PdfBytes& raw(std::string_view text) {
        bytes_.append(text);
        return *this;
    }
    PdfBytes& raw(char c) {
        bytes_.push_back(c);
        return *this;
    }
    // Four hex digits, as a glyph id of a two-byte encoding is shown.
    PdfBytes& hex16(std::uint16_t value);
    // UTF-16 code units as hex digits, the body of a hex string of text.
    PdfBytes& utf16Hex(std::u16string_view text) {
        for (char16_t unit : text) hex16(unit);
        return *this;
    }
    // A literal string with the characters PDF treats specially escaped.
    PdfBytes& literal(std::string_view text);
    // "n 0 R".
    PdfBytes& reference(int object);

    const std::string& str() const { return bytes_; }
    std::string take() { return std::move(bytes_); }
    std::size_t size() const { return bytes_.size(); }
    void clear() { bytes_.clear(); }

private:
    std::string bytes_;
};

}  // namespace brovik::reports
