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
        const std::uint64_t divisor = (random() >> (random() % 64)) | 1U;
        const Wide dividend{random() % divisor, (i & 1) != 0 ? random() : ~std::uint64_t{0}};
        const QuotientRemainder expected = quotient(dividend, divisor);
        const QuotientRemainder halves = quotient_by_halves(dividend, divisor);
        ASSERT_EQ(halves.quotient, expected.quotient) << dividend.high << " " << divisor;
        ASSERT_EQ(halves.remainder, expected.remainder) << dividend.high << " " << divisor;
    }
}
// Every shift against the compiler's 128-bit shift, on values of one and two set bits: a bit
// kept, a bit lost just below the cut or far below it, in either word, sets exactly the bits
// it must.
TEST(WideUnsigned, ShiftsRightStickyLikeTheCompilersShiftAtEveryCount) {
    __extension__ using Unsigned128 = unsigned __int128;
    const auto wide = [](Unsigned128 v) {
        return Wide{static_cast<std::uint64_t>(v >> 64U), static_cast<std::uint64_t>(v)};
    };
    for (unsigned count = 1; count < 128; ++count) {
        const Unsigned128 lost_mask = (Unsigned128{1} << count) - 1;
        for (unsigned first = 0; first < 128; ++first) {
            for (const unsigned second : {first, count - 1, count, 0U, 63U, 64U, 127U}) {
                const Unsigned128 value = Unsigned128{1} << first | Unsigned128{1} << second;
                const Unsigned128 expected = value >> count | ((value & lost_mask) != 0 ? 1U : 0U);
                ASSERT_EQ(shifted_right_sticky(wide(value), static_cast<int>(count)),
                          wide(expected))
                    << "shift " << count << ", bits " << first << " and " << second;
            }
        }
    }
}
#endif

TEST(WideUnsigned, ShiftsRightKeepingLostBitsSticky) {
    const Wide value{0x8000'0000'0000'0000U, 1};
    EXPECT_EQ(shifted_right_sticky(value, 1), (Wide{0x4000'0000'0000'0000U, 1}));
    EXPECT_EQ(shifted_right_sticky(value, 64), (Wide{0, 0x8000'0000'0000'0001U}));
    EXPECT_EQ(shifted_right_sticky(value, 127), (Wide{0, 1}));
    EXPECT_EQ(shifted_right_sticky(value, 200), (Wide{0, 1}));
    EXPECT_EQ(shifted_right_sticky(Wide{0, 4}, 2), (Wide{0, 1}));
}

}  // namespace
}  // namespace extended::detail
