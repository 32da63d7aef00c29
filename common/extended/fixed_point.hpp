#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "extended/wide_unsigned.hpp"

namespace extended::detail {

// A number of N 64-bit words, the least significant first: the top word is the integer part,
// the others the fraction. Signed values are two's complement. Products and quotients cut off
// what falls below the last word, an error of less than one unit of it each time.
template <std::size_t N>
struct Fixed {
    static constexpr int kFractionBits = 64 * static_cast<int>(N - 1);
    std::array<std::uint64_t, N> words{};

    static constexpr Fixed whole(std::uint64_t value) {
        Fixed result;
        result.words[N - 1] = value;
        return result;
    }
    static constexpr Fixed units(std::uint64_t count) {
        Fixed result;
        result.words[0] = count;
        return result;
    }

    [[nodiscard]] constexpr bool is_zero() const {
        return std::all_of(words.begin(), words.end(),
                           [](std::uint64_t word) { return word == 0; });
    }
    [[nodiscard]] constexpr bool is_negative() const { return (words[N - 1] >> 63U) != 0; }
};

template <std::size_t N>
constexpr Fixed<N> operator+(const Fixed<N>& a, const Fixed<N>& b) {
    Fixed<N> result;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::uint64_t partial = a.words[i] + carry;
        result.words[i] = partial + b.words[i];
        carry = (partial < carry ? 1U : 0U) + (result.words[i] < partial ? 1U : 0U);
    }
    return result;
}

template <std::size_t N>
constexpr Fixed<N> operator-(const Fixed<N>& a) {
    Fixed<N> complement;
    for (std::size_t i = 0; i < N; ++i) {
        complement.words[i] = ~a.words[i];
    }
    return complement + Fixed<N>::units(1);
}

template <std::size_t N>
constexpr Fixed<N> operator-(const Fixed<N>& a, const Fixed<N>& b) {
    return a + -b;
}

// Whether a < b, both taken as unsigned.
template <std::size_t N>
constexpr bool less(const Fixed<N>& a, const Fixed<N>& b) {
    for (std::size_t i = N; i-- > 0;) {
        if (a.words[i] != b.words[i]) {
            return a.words[i] < b.words[i];
        }
    }
    return false;
}

// The product of two unsigned values, cut off below the last word.
template <std::size_t N>
constexpr Fixed<N> operator*(const Fixed<N>& a, const Fixed<N>& b) {
    std::array<std::uint64_t, 2 * N> full{};
    for (std::size_t i = 0; i < N; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < N; ++j) {
            const Wide term =
                sum(sum(product(a.words[i], b.words[j]), {0, full[i + j]}), {0, carry});
            full[i + j] = term.low;
            carry = term.high;
        }
        full[i + N] = carry;
    }
    Fixed<N> result;
    for (std::size_t i = 0; i < N; ++i) {
        result.words[i] = full[i + N - 1];
    }
    return result;
}

// An unsigned value times a whole number; the product must stay within the integer word.
template <std::size_t N>
constexpr Fixed<N> times(const Fixed<N>& a, std::uint64_t factor) {
    Fixed<N> result;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const Wide term = sum(product(a.words[i], factor), {0, carry});
        result.words[i] = term.low;
        carry = term.high;
    }
    assert(carry == 0);
    return result;
}

// An unsigned value divided by a whole number, cut off below the last word.
template <std::size_t N>
constexpr Fixed<N> divided(const Fixed<N>& a, std::uint64_t divisor) {
    Fixed<N> result;
    std::uint64_t remainder = 0;
    for (std::size_t i = N; i-- > 0;) {
        const QuotientRemainder step = quotient({remainder, a.words[i]}, divisor);
        result.words[i] = step.quotient;
        remainder = step.remainder;
    }
    return result;
}

// numerator ÷ denominator for numerator < denominator < 2^126, bit by bit.
template <std::size_t N>
constexpr Fixed<N> fraction(Wide numerator, Wide denominator) {
    assert(less(numerator, denominator) && (denominator.high >> 62U) == 0);
    Fixed<N> result;
    Wide remainder = numerator;
    for (int bit = Fixed<N>::kFractionBits - 1; bit >= 0; --bit) {
        remainder = shifted_left(remainder, 1);
        if (!less(remainder, denominator)) {
            remainder = difference(remainder, denominator);
            result.words[static_cast<std::size_t>(bit / 64)] |= std::uint64_t{1}
                                                                << static_cast<unsigned>(bit % 64);
        }
    }
    return result;
}

// The word at `index`, zero outside the value.
template <std::size_t N>
constexpr std::uint64_t word_at(const Fixed<N>& a, int index) {
    return index >= 0 && index < static_cast<int>(N) ? a.words[static_cast<std::size_t>(index)] : 0;
}

// The 64 bits from bit `position` up, zeros outside the value.
template <std::size_t N>
constexpr std::uint64_t bits_from(const Fixed<N>& a, int position) {
    const int index = position >= 0 ? position / 64 : -((63 - position) / 64);
    const auto offset = static_cast<unsigned>(position - 64 * index);
    if (offset == 0) {
        return word_at(a, index);
    }
    return (word_at(a, index) >> offset) | (word_at(a, index + 1) << (64U - offset));
}

// Whether any bit below `position`, which is at least 0, is set.
template <std::size_t N>
constexpr bool any_below(const Fixed<N>& a, int position) {
    assert(position >= 0);
    const int index = position / 64;
    for (int i = 0; i < index && i < static_cast<int>(N); ++i) {
        if (a.words[static_cast<std::size_t>(i)] != 0) {
            return true;
        }
    }
    const auto offset = static_cast<unsigned>(position % 64);
    return offset != 0 && (word_at(a, index) & ((std::uint64_t{1} << offset) - 1)) != 0;
}

// The position of the highest set bit of an unsigned value other than zero.
template <std::size_t N>
constexpr int highest_bit(const Fixed<N>& a) {
    assert(!a.is_zero());
    for (std::size_t i = N; i-- > 0;) {
        if (a.words[i] != 0) {
            return 64 * static_cast<int>(i) + 63 - std::countl_zero(a.words[i]);
        }
    }
    return -1;
}

}  // namespace extended::detail
