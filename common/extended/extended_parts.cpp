/*
 * Splits a finite value into sign, exponent and top-aligned significand, and packs a 128-bit
 * significand back with one rounding to nearest even.
 */
#include "extended/extended_parts.hpp"

#include <bit>
#include <cassert>

namespace extended::detail {

Unpacked unpacked(Extended::Bits finite_nonzero) {
    assert(!is_special(finite_nonzero) && !is_zero(finite_nonzero));
    const int shift = std::countl_zero(finite_nonzero.significand);
    // A subnormal has the exponent of the smallest normal value.
    const int biased = finite_nonzero.exponent == 0 ? 1 : finite_nonzero.exponent;
    return {finite_nonzero.negative, biased - Extended::kBias - shift,
            finite_nonzero.significand << static_cast<unsigned>(shift)};
}

Extended rounded(bool negative, int exponent, Wide significand) {
    assert((significand.high >> 63U) != 0);
    int biased = exponent + Extended::kBias;
    // Exponent field 0 has the scale of field 1, so biased 0 shifts by one bit and biased -3 by
    // four.
    if (biased < 1) {
        // Below the normal range the significand loses bits instead of the exponent going lower.
        significand = shifted_right_sticky(significand, 1 - biased);
        biased = 0;
    }
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63U;
    std::uint64_t kept = significand.high;
    const std::uint64_t rest = significand.low;
    if (rest > kHalf || (rest == kHalf && (kept & 1U) != 0)) {
        ++kept;
        // Rounding up all ones wraps to 0; the value is then the next power of two.
        if (kept == 0) {
            kept = kHalf;
            ++biased;
        } else if (biased == 0 && kept == kHalf) {
            // A subnormal that rounds up into the top bit is the smallest normal, whose field is
            // 1.
            biased = 1;
        }
    }
    // Tested after rounding, because the carry can itself reach the special exponent.
    if (biased >= Extended::kSpecialExponent) {
        return negative ? -Extended::infinity() : Extended::infinity();
    }
    return Extended::from_bits({negative, static_cast<std::uint16_t>(biased), kept});
}

}  // namespace extended::detail
