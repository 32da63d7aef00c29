/*
 * Implements addition, multiplication, division and comparison of extended values in integer
 * arithmetic alone. Each arithmetic operator settles NaN, infinities and zeros first, because the
 * general path needs finite operands other than zero. It then unpacks sign, exponent and
 * significand, computes a 128-bit result with its top bit set, and leaves the one rounding step to
 * rounded(). Comparison works directly on the encoded bits.
 */
#include "extended/extended.hpp"

#include <bit>
#include <utility>

#include "extended/extended_parts.hpp"
#include "extended/wide_unsigned.hpp"

namespace extended {

using namespace detail;

namespace {

Extended signed_zero(bool negative) {
    return Extended::from_bits({negative, 0, 0});
}

Extended signed_infinity(bool negative) {
    return negative ? -Extended::infinity() : Extended::infinity();
}

// Orders magnitudes: exponent first, then significand, as the encoding is laid out.
bool smaller_magnitude(Extended::Bits a, Extended::Bits b) {
    // A subnormal has the biased exponent 0 and so ranks below every normal value without a case
    // of its own.
    return a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
}

// The sum of two finite values other than zero, the larger magnitude first.
Extended finite_sum(Unpacked larger, Unpacked smaller) {
    // One bit of headroom above the significands for a carry.
    const Wide aligned_larger{larger.significand >> 1U, larger.significand << 63U};
    // The larger magnitude comes first, so this distance is not negative and the difference below
    // cannot wrap.
    const Wide aligned_smaller =
        shifted_right_sticky({smaller.significand >> 1U, smaller.significand << 63U},
                             larger.exponent - smaller.exponent);
    const Wide total = larger.negative == smaller.negative
                           ? sum(aligned_larger, aligned_smaller)
                           : difference(aligned_larger, aligned_smaller);
    // Exact cancellation, as in 1 + (-1), gives +0, the rule for rounding to nearest. A zero total
    // also has no top bit to normalize by.
    if (total == Wide{}) {
        return signed_zero(false);
    }
    const int shift = leading_zeros(total);
    // The headroom bit accounts for the 1 in the exponent. For 1 + 1 the carry reaches bit 127,
    // the shift is 0 and the exponent becomes 1; for 1 - 0.5 the shift is 2 and the exponent 0 + 1
    // - 2 = -1.
    return rounded(larger.negative, larger.exponent + 1 - shift, shifted_left(total, shift));
}

}  // namespace

Extended operator+(Extended a, Extended b) {
    Extended::Bits x = a.bits();
    Extended::Bits y = b.bits();
    if (is_nan(x) || is_nan(y) || (is_infinite(x) && is_infinite(y) && x.negative != y.negative)) {
        return kNotANumber;
    }
    if (is_infinite(x) || is_zero(y)) {
        // Two zeros give -0 only when both are negative. Otherwise the other operand changes
        // nothing, and a is returned exactly.
        return is_zero(x) && is_zero(y) ? signed_zero(x.negative && y.negative) : a;
    }
    if (is_infinite(y) || is_zero(x)) {
        return b;
    }
    if (smaller_magnitude(x, y)) {
        // The signs move along with the magnitudes, so the sum takes the sign of the larger
        // operand.
        std::swap(x, y);
    }
    return finite_sum(unpacked(x), unpacked(y));
}

Extended operator*(Extended a, Extended b) {
    const Extended::Bits x = a.bits();
    const Extended::Bits y = b.bits();
    const bool negative = x.negative != y.negative;
    if (is_nan(x) || is_nan(y) || (is_infinite(x) && is_zero(y)) ||
        (is_zero(x) && is_infinite(y))) {
        return kNotANumber;
    }
    if (is_infinite(x) || is_infinite(y)) {
        return signed_infinity(negative);
    }
    if (is_zero(x) || is_zero(y)) {
        return signed_zero(negative);
    }
    const Unpacked p = unpacked(x);
    const Unpacked q = unpacked(y);
    const Wide full = product(p.significand, q.significand);
    // The product of two significands from 2^63 to below 2^64 has its top bit at 127 or 126.
    const bool top = (full.high >> 63U) != 0;
    // 1.5 × 1.5 sets the top bit, so the exponent rises to 1 for 2.25 = 1.125 × 2. 1 × 1 leaves it
    // clear, and the product moves up one bit with the exponent still 0.
    return rounded(negative, p.exponent + q.exponent + (top ? 1 : 0),
                   top ? full : shifted_left(full, 1));
}

Extended operator/(Extended a, Extended b) {
    const Extended::Bits x = a.bits();
    const Extended::Bits y = b.bits();
    const bool negative = x.negative != y.negative;
    if (is_nan(x) || is_nan(y) || (is_infinite(x) && is_infinite(y)) ||
        (is_zero(x) && is_zero(y))) {
        return kNotANumber;
    }
    // Zero divided by zero is already settled, so a zero divisor here means an infinity with the
    // combined sign: 5 / -0 is negative infinity.
    if (is_infinite(x) || is_zero(y)) {
        return signed_infinity(negative);
    }
    if (is_infinite(y) || is_zero(x)) {
        return signed_zero(negative);
    }
    const Unpacked p = unpacked(x);
    const Unpacked q = unpacked(y);
    // The dividend placed so that the first quotient word has its top bit set.
    const bool at_least = p.significand >= q.significand;
    // Either way the high word is below the divisor, so the quotient fits in 64 bits. For 3 / 2
    // the dividend is halved and the exponent stays 1 - 1 = 0; for 1 / 3 it is not, and the
    // exponent is 0 - 1 - 1 = -2.
    const Wide dividend =
        at_least ? Wide{p.significand >> 1U, p.significand << 63U} : Wide{p.significand, 0};
    const QuotientRemainder first = quotient(dividend, q.significand);
    // Long division with 64-bit digits: the first remainder, followed by a zero word, yields the
    // next 64 quotient bits.
    const QuotientRemainder second = quotient({first.remainder, 0}, q.significand);
    // A remainder still left sets the lowest bit, so that an inexact quotient cannot pass for an
    // exact tie in rounding.
    const Wide quotient_bits{first.quotient, second.quotient | (second.remainder != 0 ? 1U : 0U)};
    return rounded(negative, p.exponent - q.exponent - (at_least ? 0 : 1), quotient_bits);
}

// A NaN is unordered and so unequal even to itself, while +0 equals -0.
bool operator==(Extended a, Extended b) {
    return (a <=> b) == std::partial_ordering::equivalent;
}

std::partial_ordering operator<=>(Extended a, Extended b) {
    const Extended::Bits x = a.bits();
    const Extended::Bits y = b.bits();
    if (is_nan(x) || is_nan(y)) {
        return std::partial_ordering::unordered;
    }
    // Must come before the sign test, which would put -0 below +0.
    if (is_zero(x) && is_zero(y)) {
        return std::partial_ordering::equivalent;
    }
    if (x.negative != y.negative) {
        return x.negative ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    if (x.exponent == y.exponent && x.significand == y.significand) {
        return std::partial_ordering::equivalent;
    }
    // For negative values the order of magnitudes is reversed: -2 against -1 is not smaller in
    // magnitude, hence less. Equal values must be gone by now, or two equal negative ones would
    // come out as less.
    return smaller_magnitude(x, y) != x.negative ? std::partial_ordering::less
                                                 : std::partial_ordering::greater;
}

}  // namespace extended
