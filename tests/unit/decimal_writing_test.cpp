/*
 * Checks the decimal text of single-precision numbers against a table. Each row carries the bit
 * pattern of a float; the one test body turns it back into a float, has it written and compares
 * the text.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "numbers/decimal_writing.hpp"
#include "support/case_name.hpp"
#include "support/float_bits.hpp"

namespace console {
namespace {

using test_support::bits;

struct WriteCase {
    std::string name;
    // Kept as bits, so that a row can name a pattern no ordinary literal gives, such as a NaN with
    // its sign bit set.
    std::uint32_t value;
    std::string text;
};

class DecimalWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(DecimalWriteTest, WritesSixSignificantDigits) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(decimal_number_text(std::bit_cast<float>(c.value)).view(), c.text);
}

// Six digits are kept and ties go to the even digit: 1234565 is halfway and stays at 1.23456,
// 1234575 goes up to 1.23458. The exponent form starts at 1e+06 and, downwards, between 0.0001 and
// 1e-05.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalWriteTest,
    ::testing::Values(
        WriteCase{"Hundred", bits(100.0F), "100"},
        WriteCase{"SixDigits", bits(123456.0F), "123456"},
        WriteCase{"Million", bits(1000000.0F), "1e+06"},
        WriteCase{"TieToEvenDown", bits(1234565.0F), "1.23456e+06"},
        WriteCase{"TieToEvenUp", bits(1234575.0F), "1.23458e+06"},
        WriteCase{"FixedTieToEven", bits(123456.5F), "123456"},
        WriteCase{"CarryIntoSeventhDigit", bits(999999.5F), "1e+06"},
        WriteCase{"TenThousandth", bits(0.0001F), "0.0001"},
        WriteCase{"HundredThousandth", bits(0.00001F), "1e-05"},
        WriteCase{"TwoThirds", bits(2.0F / 3.0F), "0.666667"},
        WriteCase{"NegativeFraction", bits(-0.015625F), "-0.015625"},
        WriteCase{"NegativeExponentForm", bits(-1.5e-7F), "-1.5e-07"},
        WriteCase{"LargestSingle", bits(std::numeric_limits<float>::max()), "3.40282e+38"},
        WriteCase{"SmallestNormal", bits(std::numeric_limits<float>::min()), "1.17549e-38"},
        WriteCase{"SmallestSubnormal", 1U, "1.4013e-45"}, WriteCase{"Zero", bits(0.0F), "0"},
        WriteCase{"MinusZero", bits(-0.0F), "-0"},
        WriteCase{"Infinity", bits(std::numeric_limits<float>::infinity()), "+INF"},
        WriteCase{"MinusInfinity", bits(-std::numeric_limits<float>::infinity()), "-INF"},
        WriteCase{"NaN", 0x7fc00000U, "+NAN"}, WriteCase{"NaNWithSignBit", 0xffc00001U, "-NAN"}),
    test_support::CaseName{});

}  // namespace
}  // namespace console
