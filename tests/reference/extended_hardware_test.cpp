// The extended arithmetic against the x87 hardware, operand by operand, bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "extended/extended.hpp"
#include "support/x87_extended.hpp"

namespace extended {
namespace {

using Bits = Extended::Bits;
using test_support::from_hardware;
using test_support::hardware;
using test_support::same;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63U;
constexpr std::uint16_t kLargestExponent = 0x7FFE;

Extended make(bool negative, std::uint16_t exponent, std::uint64_t significand) {
    // Canonical encodings only: the integer bit is set exactly for normal values.
    if (exponent == 0) {
        significand &= ~kIntegerBit;
    } else if (exponent != Extended::kSpecialExponent) {
        significand |= kIntegerBit;
    }
    return Extended::from_bits({negative, exponent, significand});
}

const std::array<Extended, 20> kEdges{make(false, 0, 0),
                                      make(true, 0, 0),
                                      Extended::infinity(),
                                      -Extended::infinity(),
                                      make(false, 0, 1),
                                      make(true, 0, 1),
                                      make(false, 0, kIntegerBit - 1),
                                      make(false, 1, kIntegerBit),
                                      make(true, 1, kIntegerBit),
                                      make(false, 1, ~std::uint64_t{0}),
                                      make(false, kLargestExponent, ~std::uint64_t{0}),
                                      make(true, kLargestExponent, ~std::uint64_t{0}),
                                      make(false, kLargestExponent, kIntegerBit),
                                      make(false, Extended::kBias, kIntegerBit),
                                      make(true, Extended::kBias, kIntegerBit),
                                      make(false, Extended::kBias, ~std::uint64_t{0}),
                                      make(false, Extended::kBias - 1, ~std::uint64_t{0}),
                                      make(false, Extended::kBias, kIntegerBit + 1),
                                      make(false, 0, kIntegerBit >> 1U),
                                      make(false, 2, kIntegerBit)};

class Operands {
  public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    std::uint64_t bits() { return random_(); }
    int below(int bound) { return static_cast<int>(random_() % static_cast<unsigned>(bound)); }

    // Any value, by kinds that reach every rounding case.
    Extended any() {
        switch (below(6)) {
            case 0:
                return kEdges[static_cast<std::size_t>(below(kEdges.size()))];
            case 1:
                return make(sign(), exponent_near(Extended::kBias, 70), significand());
            case 2:
                return make(sign(), exponent_near(1, 70), significand());
            case 3:
                return make(sign(), exponent_near(kLargestExponent, 70), significand());
            case 4:
                return make(sign(), exponent_near(Extended::kBias, 70), short_significand());
            default:
                return make(sign(), static_cast<std::uint16_t>(below(kLargestExponent + 1)),
                            significand());
        }
    }

    // A partner for `first` with a nearby exponent, or one whose exponents add up to near the
    // overflow or underflow threshold, or any value.
    Extended partner(Extended first) {
        const Bits bits = first.bits();
        const int exponent = bits.exponent;
        switch (below(5)) {
            case 0:
                return make(sign(), exponent_near(exponent, 3),
                            bits.significand ^ (random_() & 0xFFFFU));
            case 1:
                return make(sign(), exponent_near(exponent, 66), significand());
            case 2:
                return make(sign(), exponent_near(2 * Extended::kBias + 1 - exponent, 3),
                            significand());
            case 3:
                return make(
                    sign(),
                    exponent_near(1 + Extended::kBias - 64 - exponent + Extended::kBias, 70),
                    short_significand());
            default:
                return any();
        }
    }

  private:
    bool sign() { return (random_() & 1U) != 0; }
    // Random bits, or runs of ones or zeros where carries and ties happen.
    std::uint64_t significand() {
        switch (below(4)) {
            case 0:
                return ~std::uint64_t{0} << static_cast<unsigned>(below(64));
            case 1:
                return kIntegerBit | (random_() & 0xFFU) << static_cast<unsigned>(below(56));
            default:
                return random_();
        }
    }
    // At most 33 significant bits, so that products fall exactly halfway.
    std::uint64_t short_significand() { return ((random_() >> 31U) | 1U) << 31U; }
    std::uint16_t exponent_near(int centre, int spread) {
        const int exponent = centre - spread + below(2 * spread + 1);
        return static_cast<std::uint16_t>(exponent < 0                  ? 0
                                          : exponent > kLargestExponent ? kLargestExponent
                                                                        : exponent);
    }

    std::mt19937_64 random_;
};

// Products rounded to a subnormal result, built so that they fall exactly halfway or just above
// it. Shifted right by `shift` bits into the subnormal range, the 128-bit product of the
// significands keeps its high word's bits above `shift - 1`; bit `shift - 1` is the rounding
// bit, and what lies below it decides between the even neighbour and the next one up.
struct SubnormalProduct {
    std::uint64_t a;
    std::uint64_t b;
    int shift;
};

__extension__ using Unsigned128 = unsigned __int128;

// The inverse of an odd number modulo 2^128, by Newton's iteration.
Unsigned128 inverse(Unsigned128 odd) {
    Unsigned128 inverse = odd;
    for (int i = 0; i < 7; ++i) {
        inverse *= 2 - odd * inverse;
    }
    return inverse;
}

// A pair whose product is (kept × 2^shift + 2^(shift - 1)) × 2^64 + 2^sticky with an even
// `kept`: halfway in the high word, and a single sticky bit at `sticky` in the low word, lost
// in the shift when sticky < shift. The significand a = A × 2^sticky with odd A; then
// A × b ≡ 2^(63 + shift - sticky) + 1 modulo 2^(64 + shift - sticky) puts the rounding bit and
// the zeros above the sticky bit in place, and the search looks for a b of 64 bits; the fewer
// bits A has, the fewer tries there are.
std::optional<SubnormalProduct> tie_above_sticky_bit(Operands& operands, int shift, int sticky) {
    const int width = 64 + shift - sticky;
    const Unsigned128 mask = (Unsigned128{1} << width) - 1;
    const Unsigned128 target = (Unsigned128{1} << (width - 1)) + 1;
    for (int attempt = 0; attempt < 1 << 20; ++attempt) {
        const std::uint64_t odd = (operands.bits() >> static_cast<unsigned>(sticky)) |
                                  std::uint64_t{1} |
                                  std::uint64_t{1} << static_cast<unsigned>(63 - sticky);
        // Bits of b above the modulus are free: they set b's leading bit.
        const Unsigned128 b = ((target * inverse(odd)) & mask) |
                              (width < 64 ? (operands.bits() | kIntegerBit) & ~mask : 0);
        const Unsigned128 product = odd * b;
        const auto kept = static_cast<std::uint64_t>(product >> width);
        if (b >> 63U == 1 && (product >> (128 - sticky - 1)) == 1 && kept % 2 == 0) {
            return SubnormalProduct{odd << static_cast<unsigned>(sticky),
                                    static_cast<std::uint64_t>(b), shift};
        }
    }
    return std::nullopt;
}

constexpr int kPairs = 20'000'000;

template <typename Ours, typename Theirs>
void compare_operation(const char* name, std::uint64_t seed, Ours ours, Theirs theirs) {
    Operands operands(seed);
    int differences = 0;
    for (int i = 0; i < kPairs; ++i) {
        const Extended a = operands.any();
        const Extended b = (i & 1) != 0 ? operands.partner(a) : operands.any();
        if (!same(ours(a, b), theirs(hardware(a), hardware(b))) && ++differences <= 5) {
            ADD_FAILURE() << name << " " << std::hexfloat << hardware(a) << " " << hardware(b);
        }
    }
    EXPECT_EQ(differences, 0) << name;
}

TEST(ExtendedAgainstHardware, AddsExactlyLikeIt) {
    compare_operation("+", 1, std::plus<>(), std::plus<>());
}

TEST(ExtendedAgainstHardware, MultipliesExactlyLikeIt) {
    compare_operation("*", 2, std::multiplies<>(), std::multiplies<>());
}

TEST(ExtendedAgainstHardware, DividesExactlyLikeIt) {
    compare_operation("/", 3, std::divides<>(), std::divides<>());
}

TEST(ExtendedAgainstHardware, ComparesAndNegatesLikeIt) {
    Operands operands(4);
    for (int i = 0; i < 1'000'000; ++i) {
        const Extended a = operands.any();
        const Extended b = (i & 1) != 0 ? operands.partner(a) : a;
        const long double x = hardware(a);
        const long double y = hardware(b);
        ASSERT_EQ(a == b, x == y) << std::hexfloat << x << " " << y;
        ASSERT_EQ(a < b, x < y) << std::hexfloat << x << " " << y;
        ASSERT_EQ(a > b, x > y) << std::hexfloat << x << " " << y;
        ASSERT_TRUE(same(-a, -x)) << std::hexfloat << x;
    }
}

// For every shift below 64: exact ties with the kept part even and odd, a sticky bit in the high
// word below the rounding bit, and ties with a single sticky bit in the low word at distances from
// the rounding bit, lost in the shift or kept by it. For the shifts of 64 to 127, which keep
// nothing: the top bit alone (half the smallest subnormal at 64, less beyond), with a sticky bit
// in the low word, and with every bit set.
std::vector<SubnormalProduct> directed_subnormal_products() {
    Operands operands(9);
    std::vector<SubnormalProduct> products{
        {0x93929708db000000, 0xde2b33df582705e9, 40},
        // Ties whose sticky bit lies more than 32 places below the rounding bit, too far for
        // the search below: found by factoring such products into two significands.
        {0xe654fd31243fe93f, 0xfdbb36fe074686bf, 33},  // sticky bit 0
        {0xe9ba2b59b9f9d29f, 0xfc696547ae94c95f, 40},  // sticky bit 0
        {0xb8c1e33e3a41567b, 0xfaef3f24878c5980, 40},  // sticky bit 7
        {0xbfb7da19bb180d53, 0xfde813d0ab33bedb, 48},  // sticky bit 0
        {0xfceed0e38f407000, 0xfdd302c16361cdb8, 48},  // sticky bit 15
        {0xbb4012a22034b31b, 0xdbd01068202a6f13, 52},  // sticky bit 0
        {0xd6e78fd5eab15c00, 0xf299ca132dfece00, 52},  // sticky bit 19
    };
    for (int shift = 64; shift < 128; ++shift) {
        products.insert(products.end(), {{kIntegerBit, kIntegerBit, shift},
                                         {kIntegerBit, kIntegerBit | 1U, shift},
                                         {~std::uint64_t{0}, ~std::uint64_t{0}, shift}});
    }
    for (int shift = 1; shift < 64; ++shift) {
        const auto n = static_cast<unsigned>(shift);
        const std::uint64_t half = std::uint64_t{1} << (n - 1U);
        const std::uint64_t kept = (operands.bits() | kIntegerBit) >> n;
        // A significand of 1 leaves the other one as the high word of the product.
        for (const std::uint64_t high :
             {(kept & ~std::uint64_t{1}) << n | half, (kept | 1U) << n | half,
              kept << n | half | half >> 1U, kept << n | half | (half >> 1U) >> (n / 2U),
              kept << n | half | 1U}) {
            if (high >> 63U == 1) {
                products.push_back({kIntegerBit, high, shift});
            }
        }
        for (const int distance : {-8, 0, 1, 2, 3, 5, 8, 12}) {
            const int sticky = shift - distance;
            // A has 64 - sticky bits: enough of them to find a pair quickly.
            if (sticky >= 0 && sticky + std::abs(distance) <= 56) {
                const auto found = tie_above_sticky_bit(operands, shift, sticky);
                EXPECT_TRUE(found) << "shift " << shift << ", sticky bit " << sticky;
                if (found) {
                    products.push_back(*found);
                }
            }
        }
    }
    return products;
}

TEST(ExtendedAgainstHardware, RoundsSubnormalProductsAtTiesAndStickyBitsLikeIt) {
    for (const SubnormalProduct& p : directed_subnormal_products()) {
        const bool full_width = (Unsigned128{p.a} * p.b) >> 127U == 1;
        // The exponent fields whose sum leaves the product `shift` bits below the normal range.
        const int sum = Extended::kBias + 1 - p.shift - (full_width ? 1 : 0);
        const auto first = static_cast<std::uint16_t>(sum / 2);
        const auto second = static_cast<std::uint16_t>(sum - sum / 2);
        for (const bool negative : {false, true}) {
            const Extended a = make(negative, first, p.a);
            const Extended b = make(false, second, p.b);
            ASSERT_TRUE(same(a * b, hardware(a) * hardware(b)))
                << std::hex << p.a << " " << p.b << std::dec << " shift " << p.shift;
            ASSERT_TRUE(same(b * a, hardware(b) * hardware(a)))
                << std::hex << p.a << " " << p.b << std::dec << " shift " << p.shift;
        }
    }
}

// Values around the rounding points of narrower formats: in their subnormal range and near
// their overflow threshold, and with the bits below their precision exactly halfway.
Extended near_narrow_range(Operands& operands, int min_exponent, int max_exponent, int precision) {
    const int centres[] = {0, min_exponent, min_exponent - precision, max_exponent, 62};
    const int exponent = centres[operands.below(5)] - 4 + operands.below(9);
    std::uint64_t significand = operands.bits();
    if (operands.below(2) == 0) {
        const unsigned halfway_bit = static_cast<unsigned>(63 - precision - operands.below(2));
        significand = (significand & ~((std::uint64_t{1} << (halfway_bit + 1)) - 1)) |
                      std::uint64_t{1} << halfway_bit;
    }
    return make(operands.below(2) == 0, static_cast<std::uint16_t>(exponent + Extended::kBias),
                significand);
}

TEST(ExtendedAgainstHardware, ConvertsToNarrowerFormatsLikeIt) {
    Operands operands(5);
    int differences = 0;
    for (int i = 0; i < 4'000'000; ++i) {
        const Extended toward_double =
            (i & 1) != 0 ? operands.any() : near_narrow_range(operands, -1022, 1023, 53);
        const Extended toward_single =
            (i & 1) != 0 ? operands.any() : near_narrow_range(operands, -126, 127, 24);
        const double expected_double = static_cast<double>(hardware(toward_double));
        const float expected_single = static_cast<float>(hardware(toward_single));
        const double double_value = toward_double.to_double();
        const float single_value = toward_single.to_single();
        const bool double_same = std::isnan(expected_double)
                                     ? std::isnan(double_value)
                                     : std::memcmp(&double_value, &expected_double, 8) == 0;
        const bool single_same = std::isnan(expected_single)
                                     ? std::isnan(single_value)
                                     : std::memcmp(&single_value, &expected_single, 4) == 0;
        if ((!double_same || !single_same) && ++differences <= 5) {
            ADD_FAILURE() << std::hexfloat << hardware(toward_double) << " "
                          << hardware(toward_single);
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(ExtendedAgainstHardware, ConvertsFromNarrowerFormatsLikeIt) {
    Operands operands(6);
    for (int i = 0; i < 4'000'000; ++i) {
        const std::uint64_t bits = operands.bits();
        double double_value = 0.0;
        float single_value = 0.0F;
        std::memcpy(&double_value, &bits, sizeof double_value);
        std::memcpy(&single_value, &bits, sizeof single_value);
        ASSERT_TRUE(same(Extended(double_value), static_cast<long double>(double_value))) << bits;
        ASSERT_TRUE(same(Extended(single_value), static_cast<long double>(single_value))) << bits;
        const std::uint64_t whole = bits >> static_cast<unsigned>(operands.below(64));
        ASSERT_TRUE(same(Extended(whole), static_cast<long double>(whole))) << whole;
    }
}

// Values with whole parts within 64 bits, near and at halves.
TEST(ExtendedAgainstHardware, RoundsToWholeNumbersAndTellsExponentsLikeIt) {
    Operands operands(7);
    for (int i = 0; i < 4'000'000; ++i) {
        const Extended any = operands.any();
        const long double x = hardware(any);
        if (std::isfinite(x) && x != 0.0L) {
            ASSERT_EQ(any.binary_exponent(), std::ilogb(x)) << std::hexfloat << x;
        }
        const Extended in_range = make(
            operands.below(2) == 0,
            static_cast<std::uint16_t>(Extended::kBias - 3 + operands.below(65)),
            operands.below(2) == 0 ? operands.bits()
                                   : operands.bits() & ~std::uint64_t{0} << operands.below(64));
        ASSERT_EQ(in_range.to_whole(), std::llrint(hardware(in_range)))
            << std::hexfloat << hardware(in_range);
    }
    EXPECT_EQ(Extended().binary_exponent(), std::numeric_limits<int>::min());
    EXPECT_EQ(Extended::infinity().binary_exponent(), std::numeric_limits<int>::max());
}

TEST(ExtendedAgainstHardware, CutsToSingleLikeTruncatingTheHardwareSignificand) {
    Operands operands(8);
    for (int i = 0; i < 1'000'000; ++i) {
        const Extended value =
            make(operands.below(2) == 0,
                 static_cast<std::uint16_t>(Extended::kBias - 126 + operands.below(254)),
                 operands.bits());
        int exponent = 0;
        const long double fraction = std::frexp(hardware(value), &exponent);
        const float expected =
            std::ldexp(static_cast<float>(std::trunc(std::ldexp(fraction, 24))), exponent - 24);
        ASSERT_EQ(value.cut_to_single(), expected) << std::hexfloat << hardware(value);
    }
}

}  // namespace
}  // namespace extended
