#include "numbers/decimal_writing.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "extended/extended.hpp"
#include "extended/wide_unsigned.hpp"
#include "numbers/power_of_ten.hpp"

namespace console {

using extended::Extended;
using extended::detail::Wide;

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
// exponent, or one less. 78913 / 2^18 is close enough to log10 2 for every exponent of a single,
// as checked below.
constexpr int decimal_exponent_at_most(int binary_exponent) {
    constexpr int kLog10Of2Scaled = 78913;
    constexpr int kScaleBits = 18;
    return (binary_exponent * kLog10Of2Scaled) >> kScaleBits;
}

constexpr Wide power_of_five(int count) {
    Wide power{0, 1};
    for (int i = 0; i < count; ++i) {
        power = sum(shifted_left(power, 2), power);
    }
    return power;
}

constexpr Wide power_of_two(int count) {
    return shifted_left(Wide{0, 1}, count);
}

// Whether 10^d <= 2^b, exactly: as 5^d <= 2^(b − d), or as 2^(d − b) <= 5^−d for d < 0. The
// powers of a single's exponents fit 128 bits: 2^127 and 5^45 at most.
constexpr bool power_of_ten_at_most(int d, int b) {
    if (d >= 0) {
        return b >= d && !less(power_of_two(b - d), power_of_five(d));
    }
    return d < b || !less(power_of_five(-d), power_of_two(d - b));
}

// 2^E is a power of ten only for E = 0, so floor(E × log10 2) is the k with 10^k <= 2^E < 10^(k+1).
constexpr bool decimal_exponent_is_exact(int binary_exponent) {
    const int decimal = decimal_exponent_at_most(binary_exponent);
    return power_of_ten_at_most(decimal, binary_exponent) &&
           !power_of_ten_at_most(decimal + 1, binary_exponent);
}

// From the smallest subnormal single, 2^-149, to the largest binade, 2^127.
constexpr bool decimal_exponent_is_exact_for_singles() {
    constexpr int kLowest =
        std::numeric_limits<float>::min_exponent - std::numeric_limits<float>::digits;
    for (int exponent = kLowest; exponent < std::numeric_limits<float>::max_exponent; ++exponent) {
        if (!decimal_exponent_is_exact(exponent)) {
            return false;
        }
    }
    return true;
}
static_assert(decimal_exponent_is_exact_for_singles());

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
    assert(magnitude < 100);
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
