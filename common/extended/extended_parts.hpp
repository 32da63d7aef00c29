#pragma once

#include <cstdint>

#include "extended/extended.hpp"
#include "extended/wide_unsigned.hpp"

namespace extended::detail {

// The result of an operation without one: an infinity times zero, infinities of opposite signs.
inline constexpr Extended kNotANumber =
    Extended::from_bits({true, Extended::kSpecialExponent, 0xC000'0000'0000'0000U});

constexpr bool is_special(Extended::Bits bits) {
    return bits.exponent == Extended::kSpecialExponent;
}
constexpr bool is_nan(Extended::Bits bits) {
    return is_special(bits) && (bits.significand << 1U) != 0;
}
constexpr bool is_infinite(Extended::Bits bits) {
    return is_special(bits) && (bits.significand << 1U) == 0;
}
constexpr bool is_zero(Extended::Bits bits) {
    return bits.exponent == 0 && bits.significand == 0;
}

// A finite value other than zero as significand × 2^(exponent − 63), the significand's top bit
// set; subnormals are normalised, so the exponent reaches below that of the smallest normal.
struct Unpacked {
    bool negative = false;
    int exponent = 0;
    std::uint64_t significand = 0;
};

Unpacked unpacked(Extended::Bits finite_nonzero);

// significand × 2^(exponent − 127) rounded to nearest, ties to even, into the extended format:
// gradual underflow below the normal range, infinity above it. The significand's top bit is set;
// its lowest bit must be set when the exact value has more bits than it holds.
Extended rounded(bool negative, int exponent, Wide significand);

}  // namespace extended::detail
