#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "extended/extended.hpp"
#include "extended/extended_parts.hpp"
#include "extended/fixed_point.hpp"
#include "extended/ln_two.hpp"
#include "extended/log_exp_evaluation.hpp"

namespace extended::detail {

namespace {

// ln 2 cut off below the last word, so low by less than one unit of it.
template <std::size_t N>
constexpr Fixed<N> ln_two() {
    static_assert(N - 1 <= kLnTwo.size());
    Fixed<N> result;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        result.words[N - 2 - i] = kLnTwo[i];
    }
    return result;
}

// An approximation of value × 2^scale, off by at most `error` units of its last word.
template <std::size_t N>
struct Estimate {
    Fixed<N> value;
    std::uint64_t error = 0;
    int scale = 0;
};

template <std::size_t N>
Extended to_extended(const Fixed<N>& value, int scale) {
    const bool negative = value.is_negative();
    const Fixed<N> magnitude = negative ? -value : value;
    if (magnitude.is_zero()) {
        return Extended(std::uint64_t{0});
    }
    const int top = highest_bit(magnitude);
    Wide significand{bits_from(magnitude, top - 63), bits_from(magnitude, top - 127)};
    if (top > 127 && any_below(magnitude, top - 127)) {
        significand.low |= 1U;
    }
    return rounded(negative, top - Fixed<N>::kFractionBits + scale, significand);
}

struct Rounding {
    Extended value;
    bool certain = false;
};

// Certain when both ends of the error bound round to the same value, and so does the exact one
// between them.
template <std::size_t N>
Rounding rounding_of(const Estimate<N>& estimate) {
    const Fixed<N> error = Fixed<N>::units(estimate.error);
    const Extended::Bits low = to_extended(estimate.value - error, estimate.scale).bits();
    const Extended::Bits high = to_extended(estimate.value + error, estimate.scale).bits();
    return {to_extended(estimate.value, estimate.scale), low.negative == high.negative &&
                                                             low.exponent == high.exponent &&
                                                             low.significand == high.significand};
}

// Tries 128 fraction bits first, then 256 and 512 while the error bound leaves the rounding
// open. Only ln 1 and e^0 are exact, and they are handled before, so a wide enough evaluation
// always decides. The error bounds stay below 2^16 units of the last word, most of them from
// the multiples of ln 2 at the largest exponents, so F fraction bits leave the rounding open only
// for a result within 2^(16 − F) of a midpoint between two extended values.
// 128 bits leave it open rarely: mostly for ln next to 1, whose results are so small that their
// units in the last place come near the bound, and for e^x next to x = 0, as close as 2^-131.
// 256 bits decide every argument known. The closest, ln(1 − 2^-63), lies 2^-190.6 from its
// midpoint, the cubic term of its series, and a search of ten million arguments near 1, near 0
// and over the whole range finds none closer. 512 bits are the reserve for a result within
// 2^-240, should one exist.
// The evaluation with N words, unless it is narrower than the first one asked for or leaves the
// rounding open.
template <std::size_t N, typename Estimator>
std::optional<Evaluation> decided_with(Estimator estimator, int first_fraction_bits) {
    if (first_fraction_bits > Fixed<N>::kFractionBits) {
        return std::nullopt;
    }
    const Rounding rounding = rounding_of(estimator(std::integral_constant<std::size_t, N>{}));
    if (!rounding.certain) {
        return std::nullopt;
    }
    return Evaluation{rounding.value, Fixed<N>::kFractionBits};
}

template <typename Estimator>
Evaluation correctly_rounded(Estimator estimator, int first_fraction_bits) {
    if (const auto fast = decided_with<3>(estimator, first_fraction_bits)) {
        return *fast;
    }
    if (const auto slower = decided_with<5>(estimator, first_fraction_bits)) {
        return *slower;
    }
    const Rounding last = rounding_of(estimator(std::integral_constant<std::size_t, 9>{}));
    // Open at 512 bits would take a result within 2^-496 of a midpoint.
    assert(last.certain);
    return {last.value, Fixed<9>::kFractionBits};
}

template <std::size_t N>
Fixed<N> signed_multiple(const Fixed<N>& value, std::int64_t factor) {
    const Fixed<N> multiple =
        times(value, static_cast<std::uint64_t>(factor < 0 ? -factor : factor));
    return factor < 0 ? -multiple : multiple;
}

// √2 × 2^63, rounded down. Larger significands are halved, so that the reduced argument t lies
// from about 0.707 to 1.414 and z = (t − 1) / (t + 1) below 0.172 in magnitude.
constexpr std::uint64_t kSqrtTwoSignificand = 0xb504'f333'f9de'6484;
static_assert(!less(Wide{std::uint64_t{1} << 63U, 0},
                    product(kSqrtTwoSignificand, kSqrtTwoSignificand)) &&
                  less(Wide{std::uint64_t{1} << 63U, 0},
                       product(kSqrtTwoSignificand + 1, kSqrtTwoSignificand + 1)),
              "s^2 <= 2^127 < (s + 1)^2");

// The series 2 (z + z^3/3 + z^5/5 + ...) of ln t, each power and quotient cut off.
// The error bound: every cut lowers a value, z being positive here, by less than one unit. z's
// cut costs the square 2z < 0.35 units more, so each power is low by less than
// 0.03 × (its predecessor's error) + 0.172 × 1.35 + 1 < 1.27 units, each term with its
// quotient's cut by less than 1.27 / 3 + 1 < 1.5. The terms left out come after a power cut to
// zero, below 1.27 units, and sum to less than 1.27 / 3 / (1 − z^2) < 0.5: with z's own cut,
// less than 2 units. Doubled: 4 + 3 per term.
template <std::size_t N>
Estimate<N> ln_of_reduced(const Fixed<N>& z) {
    const Fixed<N> z_squared = z * z;
    Fixed<N> series = z;
    Fixed<N> power = z;
    std::uint64_t terms = 0;
    for (std::uint64_t k = 3;; k += 2) {
        power = power * z_squared;
        if (power.is_zero()) {
            break;
        }
        series = series + divided(power, k);
        ++terms;
    }
    return {series + series, 4 + 3 * terms, 0};
}

// ln x = E ln 2 + ln t for x = t × 2^E.
template <std::size_t N>
Estimate<N> ln_estimate(Unpacked x) {
    const bool halved = x.significand > kSqrtTwoSignificand;
    const std::int64_t exponent = x.exponent + (halved ? 1 : 0);
    // t = significand ÷ one.
    const Wide one = halved ? Wide{1, 0} : Wide{0, std::uint64_t{1} << 63U};
    const Wide t{0, x.significand};
    const bool below_one = less(t, one);
    const Estimate<N> reduced = ln_of_reduced(
        fraction<N>(below_one ? difference(one, t) : difference(t, one), sum(t, one)));
    const Fixed<N> ln_t = below_one ? -reduced.value : reduced.value;
    // Each unit of ln 2 cut off counts E times; the multiple, the negation and the sum are exact.
    // The bound adds 16 units as a margin beyond this count.
    const auto multiples = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
    return {ln_t + signed_multiple(ln_two<N>(), exponent), reduced.error + multiples + 16, 0};
}

// significand × 2^shift in units of the last word, cut toward zero.
template <std::size_t N>
Fixed<N> placed(std::uint64_t significand, int shift) {
    Fixed<N> result;
    if (shift <= -64) {
        return result;
    }
    if (shift < 0) {
        result.words[0] = significand >> static_cast<unsigned>(-shift);
        return result;
    }
    const auto index = static_cast<std::size_t>(shift / 64);
    const auto offset = static_cast<unsigned>(shift % 64);
    result.words[index] = significand << offset;
    if (offset != 0 && index + 1 < N) {
        result.words[index + 1] = significand >> (64U - offset);
    }
    return result;
}

// e^r = 1 + r + r^2/2! + ... for r from 0 to ln 2, each term cut off.
// The error bound: the first term, r, is exact; each later one is cut twice, in the product and
// the quotient, and inherits its predecessor's error times r / n < 0.35, so it is low by less
// than 1.7 units. The terms left out come after one cut to zero, below 1.7 units, and sum to
// less than 1.7 / (1 − ln 2 / 3) < 2.3. Together below 2.3 + 1.7 per term, within 4 + 3 per term.
template <std::size_t N>
Estimate<N> exp_of_reduced(const Fixed<N>& r) {
    Fixed<N> series = Fixed<N>::whole(1);
    Fixed<N> term = series;
    std::uint64_t terms = 0;
    for (std::uint64_t n = 1;; ++n) {
        term = divided(term * r, n);
        if (term.is_zero()) {
            break;
        }
        series = series + term;
        ++terms;
    }
    return {series, 4 + 3 * terms, 0};
}

// e^x = 2^k e^r with r = x − k ln 2 from 0 to ln 2, for |x| below 2^14.
template <std::size_t N>
Estimate<N> exp_estimate(Unpacked x) {
    Fixed<N> argument = placed<N>(x.significand, x.exponent - 63 + Fixed<N>::kFractionBits);
    if (x.negative) {
        argument = -argument;
    }
    // k from x's leading bits and 94548 / 2^16 close to 1 / ln 2, then corrected step by step.
    const std::int64_t leading = static_cast<std::int64_t>(argument.words[N - 1]) * 65536 +
                                 static_cast<std::int64_t>(argument.words[N - 2] >> 48U);
    std::int64_t k = (leading * 94548) >> 32U;
    const Fixed<N> ln2 = ln_two<N>();
    Fixed<N> reduced = argument - signed_multiple(ln2, k);
    std::uint64_t steps = 0;
    for (; reduced.is_negative(); ++steps) {
        reduced = reduced + ln2;
        --k;
    }
    for (; !less(reduced, ln2); ++steps) {
        reduced = reduced - ln2;
        ++k;
    }
    const Estimate<N> series = exp_of_reduced(reduced);
    // r is off by less than one unit for x's cut and one for each copy of ln 2 taken: |k0| at
    // first and one per step, |k0| being at most |k| + steps. e^r is below 2, so its error
    // doubles them; the 16 units of margin cover that r may exceed ln 2 by a few units.
    const auto multiples = static_cast<std::uint64_t>(k < 0 ? -k : k) + 2 * steps + 1;
    return {series.value, series.error + 2 * multiples + 16, static_cast<int>(k)};
}

}  // namespace

Evaluation ln_evaluation(Extended x, int first_fraction_bits) {
    const Extended::Bits bits = x.bits();
    if (is_nan(bits) || (bits.negative && !is_zero(bits))) {
        return {kNotANumber};
    }
    if (is_zero(bits)) {
        return {-Extended::infinity()};
    }
    if (is_infinite(bits) || x == Extended(std::uint64_t{1})) {
        return {is_infinite(bits) ? x : Extended(std::uint64_t{0})};
    }
    const Unpacked argument = unpacked(bits);
    return correctly_rounded(
        [argument](auto words) { return ln_estimate<decltype(words)::value>(argument); },
        first_fraction_bits);
}

Evaluation exp_evaluation(Extended x, int first_fraction_bits) {
    const Extended::Bits bits = x.bits();
    if (is_nan(bits)) {
        return {kNotANumber};
    }
    if (is_infinite(bits)) {
        return {bits.negative ? Extended(std::uint64_t{0}) : x};
    }
    if (is_zero(bits)) {
        return {Extended(std::uint64_t{1})};
    }
    const Unpacked argument = unpacked(bits);
    // From 2^14 in magnitude on, e^x lies far outside the extended range.
    if (argument.exponent >= 14) {
        return {argument.negative ? Extended(std::uint64_t{0}) : Extended::infinity()};
    }
    return correctly_rounded(
        [argument](auto words) { return exp_estimate<decltype(words)::value>(argument); },
        first_fraction_bits);
}

}  // namespace extended::detail

namespace extended {

Extended ln(Extended x) {
    return detail::ln_evaluation(x).value;
}

Extended exp(Extended x) {
    return detail::exp_evaluation(x).value;
}

}  // namespace extended
