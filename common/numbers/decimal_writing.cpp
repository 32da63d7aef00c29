#include "numbers/decimal_writing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "extended/extended.hpp"
#include "numbers/power_of_ten.hpp"

namespace console {

using extended::Extended;

namespace {

constexpr int kDigitCount = 6;
constexpr std::int64_t kLowestSixDigits = 100000;
constexpr std::int64_t kBeyondSixDigits = 1000000;

// The magnitude rounded to d1.d2d3d4d5d6 × 10^exponent.
struct SixDigits {
    std::array<char, kDigitCount> digits{};
    int exponent = 0;
};

SixDigits digits_of(std::int64_t whole, int exponent) {
    SixDigits six;
    six.exponent = exponent;
    std::for_each(six.digits.rbegin(), six.digits.rend(), [&whole](char& digit) {
        digit = static_cast<char>('0' + whole % 10);
        whole /= 10;
    });
    return six;
}

Extended scaled(Extended magnitude, int power) {
    const Extended factor = power_of_ten(static_cast<std::uint64_t>(power < 0 ? -power : power));
    return power < 0 ? magnitude / factor : magnitude * factor;
}

// floor(binary_exponent × log10 2): the decimal exponent of a magnitude with this binary
// exponent, or one less. 78913 / 2^18 is close enough to log10 2 for every exponent of a single.
int decimal_exponent_at_most(int binary_exponent) {
    constexpr int kLog10Of2Scaled = 78913;
    constexpr int kScaleBits = 18;
    return (binary_exponent * kLog10Of2Scaled) >> kScaleBits;
}

SixDigits six_digits(Extended magnitude) {
    int exponent = decimal_exponent_at_most(magnitude.binary_exponent());
    // The estimate is low by at most one, so the magnitude scales to at least 100000.
    Extended six = scaled(magnitude, kDigitCount - 1 - exponent);
    if (six >= Extended(static_cast<std::uint64_t>(kBeyondSixDigits))) {
        ++exponent;
        six = scaled(magnitude, kDigitCount - 1 - exponent);
    }
    const std::int64_t whole = six.to_whole();
    // 999999.5 and above carry into a seventh digit.
    if (whole == kBeyondSixDigits) {
        return digits_of(kLowestSixDigits, exponent + 1);
    }
    return digits_of(whole, exponent);
}

void append_digits(NumberText& text, const SixDigits& six, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        text.append(six.digits[i]);
    }
}

// Zeros after the decimal point say nothing, and neither does a point with no digit after it.
void remove_trailing_zeros(NumberText& text) {
    while (text.view().back() == '0') {
        --text.size;
    }
    if (text.view().back() == '.') {
        --text.size;
    }
}

void append_exponent_form(NumberText& text, const SixDigits& six) {
    append_digits(text, six, 0, 1);
    text.append('.');
    append_digits(text, six, 1, six.digits.size());
    remove_trailing_zeros(text);
    text.append('e');
    text.append(six.exponent < 0 ? '-' : '+');
    // Single precision needs no more than two exponent digits.
    const int magnitude = std::abs(six.exponent);
    text.append(static_cast<char>('0' + magnitude / 10));
    text.append(static_cast<char>('0' + magnitude % 10));
}

void append_fixed_form(NumberText& text, const SixDigits& six) {
    std::size_t integer_digits = 0;
    if (six.exponent < 0) {
        text.append('0');
    } else {
        integer_digits = static_cast<std::size_t>(six.exponent) + 1;
    }
    append_digits(text, six, 0, integer_digits);
    text.append('.');
    for (int i = -1; i > six.exponent; --i) {
        text.append('0');
    }
    append_digits(text, six, integer_digits, six.digits.size());
    remove_trailing_zeros(text);
}

}  // namespace

NumberText decimal_number_text(float value) {
    NumberText text;
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        text.append(negative ? "-NAN" : "+NAN");
    } else if (std::isinf(value)) {
        text.append(negative ? "-INF" : "+INF");
    } else if (value == 0.0F) {
        text.append(negative ? "-0" : "0");
    } else {
        if (negative) {
            text.append('-');
        }
        const SixDigits six = six_digits(Extended(std::fabs(value)));
        if (six.exponent < -4 || six.exponent >= kDigitCount) {
            append_exponent_form(text, six);
        } else {
            append_fixed_form(text, six);
        }
    }
    return text;
}

}  // namespace console
