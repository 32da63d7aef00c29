/*
 * Checks the extended-precision arithmetic: powers of ten, rounding to whole numbers and singles,
 * logarithm and exponential, and binary exponents. Expected values are mostly exact or lie on a
 * rounding tie, so a result that is off by one unit in the last place fails.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <numbers>

#include "extended/extended.hpp"
#include "extended/log_exp_evaluation.hpp"
#include "numbers/power_of_ten.hpp"

namespace console {
namespace {

using extended::Extended;

TEST(PowerOfTen, IsExactWhileTheSignificandHoldsIt) {
    // 10^27 = 5^27 × 2^27, and 5^27 still fits in 64 bits.
    std::uint64_t below_twenty = 1;
    // Up to 10^19 the expected value is a plain 64-bit integer. From k = 20 on it is 10^19 times
    // 10^(k - 19), both factors exact, and the product is exact too because its odd part fits in
    // the significand.
    for (std::uint64_t k = 0; k <= 27; ++k) {
        const Extended exact =
            k < 20 ? Extended(below_twenty)
                   : Extended(std::uint64_t{10'000'000'000'000'000'000U}) * Extended(below_twenty);
        EXPECT_EQ(power_of_ten(k), exact) << k;
        // 10^20 would overflow 64 bits, so after k = 19 the variable starts again at 10 and holds
        // the second factor: 10 for k = 20, 10^8 for k = 27.
        below_twenty = k == 19 ? 10 : below_twenty * 10;
    }
}

TEST(PowerOfTen, FactorsAreTheNearestValues) {
    // 10^16 is exact, so one rounded product gives the value nearest to 10^32.
    const Extended ten_to_16(1e16);
    EXPECT_EQ(power_of_ten(32), ten_to_16 * ten_to_16);
    EXPECT_EQ(power_of_ten(48), ten_to_16 * ten_to_16 * ten_to_16);
}

// The largest finite extended value is about 1.19 × 10^4932, so 4932 is the last exponent with a
// finite power. Comparing it with 4931 also rules out a result that merely stops growing.
TEST(PowerOfTen, IsInfiniteBeyondTheExtendedRange) {
    EXPECT_LT(power_of_ten(4932), Extended::infinity());
    EXPECT_GT(power_of_ten(4932), power_of_ten(4931));
    EXPECT_EQ(power_of_ten(4933), Extended::infinity());
}

TEST(Extended, RoundsToWholeNumbersTiesToEven) {
    EXPECT_EQ(Extended(2.5).to_whole(), 2);
    EXPECT_EQ(Extended(3.5).to_whole(), 4);
    EXPECT_EQ(Extended(-2.5).to_whole(), -2);
    EXPECT_EQ(Extended(2.500001).to_whole(), 3);
}

// The ends of the 64-bit range and their neighbours: -2^63 is the one magnitude of 2^63 in range,
// and -(2^63 - 1/2) rounds to it.
TEST(Extended, RoundsToWholeNumbersAtTheEndsOfTheRange) {
    constexpr std::uint64_t kTwoTo63 = std::uint64_t{1} << 63U;
    constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
    const Extended half(0.5);
    struct Case {
        Extended value;
        std::int64_t whole = 0;
    };
    // The products with one half make ties: 2^63 - 1/2 lies between an odd and an even number and
    // goes to 2^63, which fits only when negative. 2^63 - 3/2 goes down to the even 2^63 - 2,
    // still in range.
    const std::array cases{
        Case{-Extended(kTwoTo63), kLowest},
        Case{-Extended(kTwoTo63 - 1), kLowest + 1},
        Case{-(Extended(kAllOnes) * half), kLowest},
        Case{Extended(kTwoTo63 - 1), kHighest},
        Case{Extended(kTwoTo63 - 2), kHighest - 1},
        Case{Extended(kAllOnes - 2) * half, kHighest - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.to_whole(), c.whole)
            << "bits " << c.value.bits().exponent << ":" << std::hex << c.value.bits().significand;
    }
}

// The largest single is 2^128 - 2^104, so adding 2^103 lands on the midpoint, and the tie to even
// goes up to infinity.
TEST(Extended, CutsTowardZeroWhereRoundingWouldOverflow) {
    // Halfway between the largest single and 2^128: rounding gives infinity, cutting does not.
    const Extended halfway = Extended(std::numeric_limits<float>::max()) + Extended(0x1p103);
    EXPECT_EQ(halfway.to_single(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(halfway.cut_to_single(), std::numeric_limits<float>::max());
    EXPECT_EQ((-halfway).cut_to_single(), -std::numeric_limits<float>::max());
}

TEST(Extended, LnAndExpAreTheNaturalOnes) {
    EXPECT_EQ(exp(Extended(1.0)).to_double(), std::numbers::e);
    EXPECT_EQ(ln(Extended(2.0)).to_double(), std::numbers::ln2);
    EXPECT_EQ(ln(Extended(1.0)), Extended(0.0));
    EXPECT_EQ(exp(Extended(0.0)), Extended(1.0));
}

// The results known without an evaluation report none; any other comes from one of 128 bits at
// least.
TEST(Extended, LnAndExpTellTheFractionBitsThatDecidedThem) {
    using extended::detail::Evaluation;
    struct Case {
        const char* name = "";
        Evaluation evaluation;
        Extended value;
        int fraction_bits = 0;
    };
    // Zero fraction bits marks a result that needed no evaluation. The row for ln 2 must report
    // 128, so the first precision tried was enough to decide its rounding.
    const std::array cases{
        Case{"exp 0", extended::detail::exp_evaluation(Extended(0.0)), Extended(1.0), 0},
        Case{"exp inf", extended::detail::exp_evaluation(Extended::infinity()),
             Extended::infinity(), 0},
        Case{"exp -inf", extended::detail::exp_evaluation(-Extended::infinity()), Extended(0.0), 0},
        Case{"ln 1", extended::detail::ln_evaluation(Extended(1.0)), Extended(0.0), 0},
        Case{"ln 2", extended::detail::ln_evaluation(Extended(2.0)),
             Extended::from_bits({false, 0x3ffe, 0xb172'17f7'd1cf'79ac}), 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.evaluation.value, c.value) << c.name;
        EXPECT_EQ(c.evaluation.fraction_bits, c.fraction_bits) << c.name;
    }
}

// The exponent is that of the leading bit: 0.75 is 1.5 × 2^-1, hence -1, and the sign plays no
// part. Infinity and zero must fall outside the exponents of finite nonzero values, so that
// comparisons by exponent still order them correctly.
TEST(Extended, BinaryExponentBracketsTheMagnitude) {
    EXPECT_EQ(Extended(1.0).binary_exponent(), 0);
    EXPECT_EQ(Extended(-0.75).binary_exponent(), -1);
    EXPECT_EQ(Extended(0x1p-149).binary_exponent(), -149);
    EXPECT_GT(Extended::infinity().binary_exponent(), 16384);
    EXPECT_LT(Extended(0.0).binary_exponent(), -16445);
}

}  // namespace
}  // namespace console
