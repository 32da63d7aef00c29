#include "numbers/decimal_reading.hpp"

#include <cstdint>
#include <limits>
#include <optional>

#include "extended/extended.hpp"
#include "numbers/power_of_ten.hpp"

namespace console {

using extended::Extended;

namespace {

// Digits beyond these are cut off; 19 digits stay below 2^64, so they convert exactly.
constexpr int kSignificantDigits = 19;

// What the value needs of the digits before the exponent, kept in constant space.
struct Significand {
    std::uint64_t whole = 0;  // the leading significant digits as a whole number
    int count = 0;            // how many digits `whole` holds
    // Where the decimal point stands, counted from the first significant digit.
    std::int64_t point = 0;
};

struct Entry {
    Significand significand;
    // Saturates just above the largest exponent that gives a value, so any length fits.
    std::int64_t exponent = 0;
    std::uint64_t digit_count = 0;
    bool well_formed = false;
};

void add_digit(Significand& significand, int digit, bool in_fraction) {
    const bool leading_zero = significand.count == 0 && digit == 0;
    if (in_fraction && leading_zero) {
        --significand.point;
    } else if (!in_fraction && !leading_zero) {
        ++significand.point;
    }
    if (!leading_zero && significand.count < kSignificantDigits) {
        significand.whole = significand.whole * 10 + static_cast<std::uint64_t>(digit);
        ++significand.count;
    }
}

// Takes digits of the integer part or the fraction; returns whether there was any.
bool take_significand_digits(NumberReader& reader, Entry& entry, bool in_fraction) {
    const std::uint64_t taken = reader.take_digits([&entry, in_fraction](int character) {
        add_digit(entry.significand, character - '0', in_fraction);
    });
    entry.digit_count += taken;
    return taken != 0;
}

bool take_mantissa(NumberReader& reader, Entry& entry) {
    const bool integer_digits = take_significand_digits(reader, entry, false);
    if (reader.peek() != '.') {
        return integer_digits;
    }
    reader.take();
    const bool fraction_digits = take_significand_digits(reader, entry, true);
    return integer_digits || fraction_digits;
}

// Takes the exponent if one comes; returns false when its letter has no digits after it.
bool take_exponent(NumberReader& reader, Entry& entry) {
    const int letter = reader.peek();
    if (letter != 'e' && letter != 'E') {
        return true;
    }
    reader.take();
    const int sign = reader.peek();
    if (sign == '+' || sign == '-') {
        reader.take();
    }
    constexpr auto kSaturation = static_cast<std::int64_t>(kLargestTenExponent);
    const std::uint64_t taken = reader.take_digits([&entry](int character) {
        if (entry.exponent <= kSaturation) {
            entry.exponent = entry.exponent * 10 + (character - '0');
        }
    });
    entry.digit_count += taken;
    const bool any = taken != 0;
    if (sign == '-') {
        entry.exponent = -entry.exponent;
    }
    return any;
}

Entry take_entry(NumberReader& reader) {
    Entry entry;
    entry.well_formed = take_mantissa(reader, entry) && take_exponent(reader, entry);
    return entry;
}

Extended with_sign(Extended magnitude, bool negative) {
    return negative ? -magnitude : magnitude;
}

Extended extended_value(const Entry& entry, bool negative) {
    const Significand& significand = entry.significand;
    constexpr auto kLargest = static_cast<std::int64_t>(kLargestTenExponent);
    if (significand.count == 0 || entry.exponent < -kLargest) {
        return with_sign(Extended(std::uint64_t{0}), negative);
    }
    if (entry.exponent > kLargest) {
        return with_sign(Extended::infinity(), negative);
    }
    const std::int64_t scale = entry.exponent + significand.point - significand.count;
    const Extended whole(significand.whole);
    const Extended power = power_of_ten(static_cast<std::uint64_t>(scale < 0 ? -scale : scale));
    // Beyond the extended range the product is infinity, like every written exponent too large.
    return with_sign(scale < 0 ? whole / power : whole * power, negative);
}

float narrowed(Extended value) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const int exponent = value.binary_exponent();
    if (exponent >= std::numeric_limits<float>::max_exponent) {
        return value.negative() ? -kInfinity : kInfinity;
    }
    // Up to the largest single value and beyond it, below 2^128, the largest single value.
    if (exponent == std::numeric_limits<float>::max_exponent - 1) {
        return value.cut_to_single();
    }
    constexpr int kSmallestSubnormalExponent =
        std::numeric_limits<float>::min_exponent - std::numeric_limits<float>::digits;
    if (exponent < kSmallestSubnormalExponent) {
        return value.negative() ? -0.0F : 0.0F;
    }
    return static_cast<float>(value.to_double());
}

std::optional<float> decimal_value(const Entry& entry, bool negative) {
    if (!entry.well_formed || entry.digit_count > NumberReader::kDigitLimit) {
        return std::nullopt;
    }
    return narrowed(extended_value(entry, negative));
}

}  // namespace

bool read_decimal_number(NumberReader& reader, float& variable) {
    const NumberReader::Start start = reader.begin();
    if (start == NumberReader::Start::skipped) {
        return false;
    }
    const std::optional<float> value =
        decimal_value(take_entry(reader), start == NumberReader::Start::negative);
    if (!reader.finish(value.has_value())) {
        return false;
    }
    variable = *value;
    return true;
}

}  // namespace console
