#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>

#include "extended/extended.hpp"
#include "numbers/power_of_ten.hpp"

namespace console {
namespace {

using extended::Extended;

TEST(PowerOfTen, IsExactWhileTheSignificandHoldsIt) {
    // 10^27 = 5^27 × 2^27, and 5^27 still fits in 64 bits.
    std::uint64_t below_twenty = 1;
    for (std::uint64_t k = 0; k <= 27; ++k) {
        const Extended exact =
            k < 20 ? Extended(below_twenty)
                   : Extended(std::uint64_t{10'000'000'000'000'000'000U}) * Extended(below_twenty);
        EXPECT_EQ(power_of_ten(k), exact) << k;
        below_twenty = k == 19 ? 10 : below_twenty * 10;
    }
}

TEST(PowerOfTen, FactorsAreTheNearestValues) {
    // 10^16 is exact, so one rounded product gives the value nearest to 10^32.
    const Extended ten_to_16(1e16);
    EXPECT_EQ(power_of_ten(32), ten_to_16 * ten_to_16);
    EXPECT_EQ(power_of_ten(48), ten_to_16 * ten_to_16 * ten_to_16);
}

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

TEST(Extended, BinaryExponentBracketsTheMagnitude) {
    EXPECT_EQ(Extended(1.0).binary_exponent(), 0);
    EXPECT_EQ(Extended(-0.75).binary_exponent(), -1);
    EXPECT_EQ(Extended(0x1p-149).binary_exponent(), -149);
    EXPECT_GT(Extended::infinity().binary_exponent(), 16384);
    EXPECT_LT(Extended(0.0).binary_exponent(), -16445);
}

}  // namespace
}  // namespace console
