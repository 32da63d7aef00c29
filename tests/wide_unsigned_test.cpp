/*
 * Checks 128-bit arithmetic held in pairs of 64-bit words. Random operands compare the halves
 * versions of multiply and divide with product and quotient, while fixed values pin a right shift
 * that folds lost bits into bit 0.
 */
#include "extended/wide_unsigned.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace extended::detail {
namespace {

// The 32-bit-halves fallback against the compiler's 128-bit arithmetic, where it has one.
#ifdef __SIZEOF_INT128__
TEST(WideUnsigned, HalvesAgreeWithTheCompilersArithmetic) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 1'000'000; ++i) {
        // Short and long operands, and divisors of every width.
        const std::uint64_t a = random() >> (random() % 64);
        const std::uint64_t b = random() >> (random() % 64);
        ASSERT_EQ(product_by_halves(a, b), product(a, b)) << a << " " << b;
        // Setting bit 0 keeps the divisor nonzero for the modulo and the divisions below.
        const std::uint64_t divisor = (random() >> (random() % 64)) | 1U;
        // A high word below the divisor keeps the quotient within 64 bits; even rounds use an
        // all-ones low word.
        const Wide dividend{random() % divisor, (i & 1) != 0 ? random() : ~std::uint64_t{0}};
        const QuotientRemainder expected = quotient(dividend, divisor);
        const QuotientRemainder halves = quotient_by_halves(dividend, divisor);
        ASSERT_EQ(halves.quotient, expected.quotient) << dividend.high << " " << divisor;
        ASSERT_EQ(halves.remainder, expected.remainder) << dividend.high << " " << divisor;
    }
}
#endif

TEST(WideUnsigned, ShiftsRightKeepingLostBitsSticky) {
    const Wide value{0x8000'0000'0000'0000U, 1};
    EXPECT_EQ(shifted_right_sticky(value, 1), (Wide{0x4000'0000'0000'0000U, 1}));
    EXPECT_EQ(shifted_right_sticky(value, 64), (Wide{0, 0x8000'0000'0000'0001U}));
    EXPECT_EQ(shifted_right_sticky(value, 127), (Wide{0, 1}));
    // Past 128 places no bit survives, yet a nonzero value still leaves 1.
    EXPECT_EQ(shifted_right_sticky(value, 200), (Wide{0, 1}));
    EXPECT_EQ(shifted_right_sticky(Wide{0, 4}, 2), (Wide{0, 1}));
}

}  // namespace
}  // namespace extended::detail
