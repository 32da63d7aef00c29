/*
 * Takes the first four bytes of the input as the bits of a float, has it written as decimal text
 * and checks that text. NaN, infinity and zero must match fixed spellings. Other values go through
 * checked_exponent, which checks the form and returns the leading digit's exponent, and that
 * exponent sets how far the text may lie from the value.
 */
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "io/characters.hpp"
#include "numbers/decimal_writing.hpp"
#include "require.hpp"

namespace {

using console::fuzzing::require;

using console::is_digit;

// The decimal exponent of the text's leading digit, checking the forms on the way: fixed
// ("-0.00123", "123.4", "5") or exponent ("1.5e+07", "2e-05").
int checked_exponent(std::string_view text) {
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    std::string digits(mantissa.substr(0, point));
    if (point != std::string_view::npos) {
        require(point + 1 < mantissa.size(), "a point has digits after it");
        require(mantissa.back() != '0', "no trailing zeros after a point");
        digits += mantissa.substr(point + 1);
    }
    for (const char c : digits) {
        require(is_digit(c), "the mantissa holds digits and at most one point");
    }
    const std::size_t leading_zeros = digits.find_first_not_of('0');
    require(leading_zeros != std::string::npos, "a nonzero value has a nonzero digit");
    require(digits.size() - leading_zeros <= 6, "at most six significant digits");
    if (e == std::string_view::npos) {
        const int integer_digits = static_cast<int>(mantissa.substr(0, point).size());
        require(integer_digits == 1 || mantissa.front() != '0', "no leading zeros");
        // For 0.00123 the digits are 000123 with three leading zeros, giving 1 - 1 - 3 = -3; for
        // 123.4 it is 3 - 1 - 0 = 2.
        return integer_digits - 1 - static_cast<int>(leading_zeros);
    }
    require(point == std::string_view::npos || point == 1, "one digit before the point");
    const std::string_view exponent = text.substr(e + 1);
    require(exponent.size() == 3 && (exponent[0] == '+' || exponent[0] == '-'),
            "a signed exponent of two digits");
    int magnitude = 0;
    const auto [end, error] =
        std::from_chars(exponent.data() + 1, exponent.data() + exponent.size(), magnitude);
    require(error == std::errc() && end == exponent.data() + exponent.size(),
            "the exponent's digits are digits");
    const int value = exponent[0] == '-' ? -magnitude : magnitude;
    // Exponents from -4 to 5 belong to the fixed form, so 1e+05 is refused here and 1e+06 passes.
    require(value < -4 || value >= 6, "the exponent form only outside the fixed range");
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(float)) {
        return 0;
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const auto value = std::bit_cast<float>(bits);
    // The string copies the characters before the temporary that view() is called on is gone.
    const std::string text(console::decimal_number_text(value).view());
    if (std::isnan(value)) {
        require(text == (std::signbit(value) ? "-NAN" : "+NAN"), "NaN keeps its sign");
    } else if (std::isinf(value)) {
        require(text == (value < 0 ? "-INF" : "+INF"), "infinity keeps its sign");
    } else if (value == 0) {
        // The sign bit is asked because -0 < 0 is false.
        require(text == (std::signbit(value) ? "-0" : "0"), "zero keeps its sign");
    } else {
        require(text.starts_with('-') == (value < 0), "negatives have a minus sign");
        const int exponent = checked_exponent(text);
        // One unit of the sixth significant digit: 123.4 has exponent 2, so the unit is 0.001 and
        // the text may be off by 0.0005.
        const double unit = std::pow(10.0, exponent - 5);
        const double error =
            std::fabs(std::strtod(text.c_str(), nullptr) - static_cast<double>(value));
        // The tiny margin leaves room for rounding in pow and the double arithmetic.
        require(error <= unit / 2 * (1 + 1e-9), "the text lies within half a unit of the value");
    }
    return 0;
}
