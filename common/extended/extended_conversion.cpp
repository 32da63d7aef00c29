#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>

#include "extended/extended.hpp"
#include "extended/extended_parts.hpp"

namespace extended {

using namespace detail;

namespace {

// The significand without its lowest `shift` bits, rounded to nearest with ties to even.
std::uint64_t rounded_right(std::uint64_t significand, int shift) {
    if (shift == 0) {
        return significand;
    }
    if (shift > 64) {
        return 0;
    }
    const auto n = static_cast<unsigned>(shift);
    const std::uint64_t kept = shift == 64 ? 0 : significand >> n;
    const std::uint64_t rest =
        shift == 64 ? significand : significand & ((std::uint64_t{1} << n) - 1);
    const std::uint64_t half = std::uint64_t{1} << (n - 1);
    return rest > half || (rest == half && (kept & 1U) != 0) ? kept + 1 : kept;
}

// An IEEE binary format: its precision with the implicit bit, exponent range and width.
struct BinaryFormat {
    int precision;
    int min_exponent;
    int max_exponent;
    unsigned width;

    [[nodiscard]] std::uint64_t infinity() const {
        return ((std::uint64_t{1} << (width - static_cast<unsigned>(precision))) - 1)
               << static_cast<unsigned>(precision - 1);
    }
    [[nodiscard]] std::uint64_t sign() const { return std::uint64_t{1} << (width - 1); }
};

constexpr BinaryFormat kDoubleFormat{53, -1022, 1023, 64};
constexpr BinaryFormat kSingleFormat{24, -126, 127, 32};

std::uint64_t finite_magnitude_bits(Unpacked value, BinaryFormat format) {
    if (value.exponent > format.max_exponent) {
        return format.infinity();
    }
    const bool subnormal = value.exponent < format.min_exponent;
    const int shift =
        64 - format.precision + (subnormal ? format.min_exponent - value.exponent : 0);
    // The implicit bit of a normal significand adds one to the exponent field; rounding up to
    // the next power of two adds one more, and a subnormal becoming normal gets its field of 1.
    const std::uint64_t field =
        subnormal ? 0
                  : static_cast<std::uint64_t>(value.exponent - format.min_exponent)
                        << static_cast<unsigned>(format.precision - 1);
    const std::uint64_t magnitude = field + rounded_right(value.significand, shift);
    return magnitude < format.infinity() ? magnitude : format.infinity();
}

std::uint64_t binary_bits(Extended value, BinaryFormat format) {
    const Extended::Bits bits = value.bits();
    const std::uint64_t sign = bits.negative ? format.sign() : 0;
    if (is_nan(bits)) {
        return sign | format.infinity() |
               std::uint64_t{1} << static_cast<unsigned>(format.precision - 2);
    }
    if (is_infinite(bits)) {
        return sign | format.infinity();
    }
    if (is_zero(bits)) {
        return sign;
    }
    return sign | finite_magnitude_bits(unpacked(bits), format);
}

}  // namespace

double Extended::to_double() const {
    return std::bit_cast<double>(binary_bits(*this, kDoubleFormat));
}

float Extended::to_single() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(binary_bits(*this, kSingleFormat)));
}

std::int64_t Extended::to_whole() const {
    const Bits parts = bits();
    if (is_zero(parts)) {
        return 0;
    }
    const Unpacked value = unpacked(parts);
    // Only -2^63 has the exponent 63; the bits from 2^63 up are of no value in range.
    assert(value.exponent <= 63);
    const std::uint64_t magnitude = value.exponent >= 63
                                        ? value.significand
                                        : rounded_right(value.significand, 63 - value.exponent);
    assert(magnitude <= kIntegerBit && (value.negative || magnitude < kIntegerBit));
    return static_cast<std::int64_t>(value.negative ? 0 - magnitude : magnitude);
}

int Extended::binary_exponent() const {
    const Bits parts = bits();
    if (is_infinite(parts)) {
        return std::numeric_limits<int>::max();
    }
    if (is_nan(parts) || is_zero(parts)) {
        return std::numeric_limits<int>::min();
    }
    return unpacked(parts).exponent;
}

float Extended::cut_to_single() const {
    // The significand's leading 24 bits, those of a single, are kept.
    const Unpacked value = unpacked(bits());
    assert(value.exponent >= kSingleFormat.min_exponent &&
           value.exponent <= kSingleFormat.max_exponent);
    constexpr int kDroppedBits = 64 - kSingleFormat.precision;
    const std::uint64_t field =
        static_cast<std::uint64_t>(value.exponent - kSingleFormat.min_exponent + 1)
        << static_cast<unsigned>(kSingleFormat.precision - 1);
    const std::uint64_t fraction = (value.significand >> static_cast<unsigned>(kDroppedBits)) &
                                   ((std::uint64_t{1} << 23U) - 1);
    const std::uint64_t sign = value.negative ? kSingleFormat.sign() : 0;
    return std::bit_cast<float>(static_cast<std::uint32_t>(sign | field | fraction));
}

}  // namespace extended
