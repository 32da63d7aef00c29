#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

namespace extended::detail {

// An unsigned 128-bit number in two words.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    friend constexpr bool operator==(Wide a, Wide b) = default;
};

struct QuotientRemainder {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

constexpr std::uint64_t kLowHalf = 0xFFFF'FFFFU;

// The full product of two words, from products of their 32-bit halves.
constexpr Wide product_by_halves(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t low_low = (a & kLowHalf) * (b & kLowHalf);
    const std::uint64_t high_low = (a >> 32U) * (b & kLowHalf);
    const std::uint64_t low_high = (a & kLowHalf) * (b >> 32U);
    const std::uint64_t high_high = (a >> 32U) * (b >> 32U);
    const std::uint64_t middle = (low_low >> 32U) + (high_low & kLowHalf) + (low_high & kLowHalf);
    return {high_high + (high_low >> 32U) + (low_high >> 32U) + (middle >> 32U),
            (middle << 32U) | (low_low & kLowHalf)};
}

// One 32-bit digit of a long division by a normalised divisor: `partial` holds the running
// remainder and the next digit of the dividend; the estimate from the divisor's high half is
// at most two too large.
constexpr QuotientRemainder digit_by_halves(std::uint64_t remainder, std::uint64_t next_digit,
                                            std::uint64_t divisor) {
    assert((divisor >> 63U) != 0);
    const std::uint64_t divisor_high = divisor >> 32U;
    std::uint64_t digit = remainder / divisor_high;
    std::uint64_t estimate_remainder = remainder - digit * divisor_high;
    while (digit > kLowHalf ||
           digit * (divisor & kLowHalf) > ((estimate_remainder << 32U) | next_digit)) {
        --digit;
        estimate_remainder += divisor_high;
        if (estimate_remainder > kLowHalf) {
            break;
        }
    }
    return {digit, ((remainder << 32U) | next_digit) - digit * divisor};
}

// (dividend.high × 2^64 + dividend.low) ÷ divisor for dividend.high < divisor, so that the
// quotient fits a word, in 32-bit digits.
constexpr QuotientRemainder quotient_by_halves(Wide dividend, std::uint64_t divisor) {
    assert(dividend.high < divisor);
    const int shift = std::countl_zero(divisor);
    const auto normalised = divisor << static_cast<unsigned>(shift);
    const std::uint64_t high = shift == 0 ? dividend.high
                                          : (dividend.high << static_cast<unsigned>(shift)) |
                                                (dividend.low >> static_cast<unsigned>(64 - shift));
    const std::uint64_t low = dividend.low << static_cast<unsigned>(shift);
    const QuotientRemainder first = digit_by_halves(high, low >> 32U, normalised);
    const QuotientRemainder second = digit_by_halves(first.remainder, low & kLowHalf, normalised);
    return {(first.quotient << 32U) | second.quotient,
            second.remainder >> static_cast<unsigned>(shift)};
}

#ifdef __SIZEOF_INT128__

// The compiler's own 128-bit type where it has one; __extension__ marks it as intended.
__extension__ using Unsigned128 = unsigned __int128;

constexpr Wide product(std::uint64_t a, std::uint64_t b) {
    const auto full = static_cast<Unsigned128>(a) * b;
    return {static_cast<std::uint64_t>(full >> 64U), static_cast<std::uint64_t>(full)};
}

// As quotient_by_halves, for dividend.high < divisor too.
constexpr QuotientRemainder quotient(Wide dividend, std::uint64_t divisor) {
    assert(dividend.high < divisor);
    const auto full = (static_cast<Unsigned128>(dividend.high) << 64U) | dividend.low;
    return {static_cast<std::uint64_t>(full / divisor), static_cast<std::uint64_t>(full % divisor)};
}

#else

constexpr Wide product(std::uint64_t a, std::uint64_t b) {
    return product_by_halves(a, b);
}

constexpr QuotientRemainder quotient(Wide dividend, std::uint64_t divisor) {
    return quotient_by_halves(dividend, divisor);
}

#endif

constexpr Wide sum(Wide a, Wide b) {
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1U : 0U), low};
}

constexpr Wide difference(Wide a, Wide b) {
    return {a.high - b.high - (a.low < b.low ? 1U : 0U), a.low - b.low};
}

constexpr bool less(Wide a, Wide b) {
    return a.high < b.high || (a.high == b.high && a.low < b.low);
}

constexpr int leading_zeros(Wide a) {
    if (a.high != 0) {
        return std::countl_zero(a.high);
    }
    return a.low == 0 ? 128 : 64 + std::countl_zero(a.low);
}

constexpr Wide shifted_left(Wide a, int count) {
    const auto n = static_cast<unsigned>(count);
    if (count == 0) {
        return a;
    }
    if (count >= 64) {
        return {a.low << (n - 64U), 0};
    }
    return {(a.high << n) | (a.low >> (64U - n)), a.low << n};
}

// Shifted right, a 1 in the lowest bit when any bit shifted out was set, so that rounding still
// tells an exact half from a little more.
constexpr Wide shifted_right_sticky(Wide a, int count) {
    const auto n = static_cast<unsigned>(count);
    if (count == 0) {
        return a;
    }
    if (count >= 128) {
        return {0, (a.high | a.low) != 0 ? 1U : 0U};
    }
    if (count >= 64) {
        const std::uint64_t lost = a.low | (count == 64 ? 0 : a.high << (128U - n));
        return {0, (a.high >> (n - 64U)) | (lost != 0 ? 1U : 0U)};
    }
    const std::uint64_t lost = a.low << (64U - n);
    return {a.high >> n, (a.high << (64U - n)) | (a.low >> n) | (lost != 0 ? 1U : 0U)};
}

}  // namespace extended::detail
