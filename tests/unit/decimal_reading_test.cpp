/*
 * Checks read_decimal_number on scripted input: the value stored, whether the read succeeded,
 * whether the reader is stopped, and which characters stay unread. A table drives one
 * parameterized test through syntax, rounding, range and length limits, and two separate tests
 * follow the reader's state from one call to the next. Values are compared as bit patterns, so
 * zero and minus zero count as different results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "numbers/decimal_reading.hpp"
#include "numbers/number_reader.hpp"
#include "support/case_name.hpp"
#include "support/float_bits.hpp"
#include "support/scripted_input.hpp"

namespace console {
namespace {

using test_support::bits;
using test_support::ScriptedSource;
using ScriptedReader = test_support::ScriptedInput<NumberReader>;

// The value a variable holds before the read, to see that a failed read leaves it alone.
constexpr float kBefore = 777.0F;
// Doubles as the mark of a failed read in the table, so no case can expect 777 as a value that was
// read.
const std::uint32_t kUnchanged = bits(kBefore);
// Infinity is the result of a successful read: a number too large for the type does not stop the
// reader.
const std::uint32_t kInfinity = bits(std::numeric_limits<float>::infinity());
const std::uint32_t kMinusInfinity = bits(-std::numeric_limits<float>::infinity());
const std::uint32_t kZero = bits(0.0F);
const std::uint32_t kMinusZero = bits(-0.0F);

// Success and `stopped` are separate: "2.5" without a newline is read correctly, yet the reader is
// stopped because the input has ended. A failed read does not give back what it accepted: "1e 5"
// fails with " 5\n" left over.
struct ReadCase {
    std::string name;
    std::vector<ScriptedSource::Read> reads;
    std::uint32_t value;  // kUnchanged where the read fails
    bool stopped;         // the number reader's state afterwards
    std::string unread;   // what stays in the number reader's buffer
};

class DecimalReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DecimalReadTest, ReadsValueAndLeavesTheRest) {
    const ReadCase& c = GetParam();
    // Each entry of the script is one read of the source, so a case can split a number at any
    // character, as in "1", "2.", "5e", "-", "1\n" for 1.25.
    ScriptedReader input(c.reads);
    float variable = kBefore;
    EXPECT_EQ(read_decimal_number(input.reader, variable), c.value != kUnchanged);
    EXPECT_EQ(bits(variable), c.value) << variable;
    EXPECT_EQ(input.reader.stopped(), c.stopped);
    EXPECT_EQ(input.reader.unread(), c.unread);
}

// Counts of digits around the limit; the exponent's digits count as well.
const std::string k5000Zeros(5000, '0');
// Together with the 1 and 5000 zeros before it, this makes 5132 digits, the longest number the
// table expects to be read. Its exponent is just 1, so the value is 10. The variant with 132
// digits makes 5133 and must fail.
const std::string kExponent131Digits = std::string(130, '0') + "1";
const std::string kExponent132Digits = std::string(131, '0') + "1";

// Byte 26, which ends the input for good.
const std::string kEndOfText = "\x1a";

// Near the ends of the range the expected values are cut toward zero, not rounded to nearest.
// 3.40282357e38 lies past the midpoint between the largest float and 2^128, yet gives the largest
// float; 3e38 gives 0x7f61b1e5, where the nearest float is 0x7f61b1e6; 1e-45 is about 0.71 of the
// smallest subnormal and gives zero. 99e4931 has a power of ten that fits the extended format,
// whose limit is about 1.19e4932, but the product does not. Blanks and line ends may follow a
// sign, but not an exponent letter.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalReadTest,
    ::testing::Values(
        ReadCase{"Fraction", {"2.5\n"}, bits(2.5F), false, "\n"},
        ReadCase{"DigitsAfterByteTwentySix", {"+", kEndOfText + "7\n"}, kUnchanged, true, ""},
        ReadCase{"Negative", {"-3.75\n"}, bits(-3.75F), false, "\n"},
        ReadCase{"NoIntegerPart", {".5\n"}, bits(0.5F), false, "\n"},
        ReadCase{"NoFractionDigits", {"5.\n"}, bits(5.0F), false, "\n"},
        ReadCase{"NegativeNoIntegerPart", {"-.5\n"}, bits(-0.5F), false, "\n"},
        ReadCase{"SignSpaceThenPoint", {"- .5\n"}, bits(-0.5F), false, "\n"},
        ReadCase{"Exponent", {"1e3\n"}, bits(1000.0F), false, "\n"},
        ReadCase{"CapitalExponentWithPlus", {"1E+3\n"}, bits(1000.0F), false, "\n"},
        ReadCase{"NegativeExponent", {"2.5e-3\n"}, bits(2.5e-3F), false, "\n"},
        ReadCase{"OneTenth", {"0.1\n"}, bits(0.1F), false, "\n"},
        ReadCase{"ZerosAfterThePoint", {"000.00025\n"}, bits(0.00025F), false, "\n"},
        ReadCase{"MinusZero", {"-0\n"}, kMinusZero, false, "\n"},
        ReadCase{"SevenDigits", {"1234567\n"}, bits(1234567.0F), false, "\n"},
        ReadCase{"ThirtyDigits",
                 {"123456789012345678901234567890\n"},
                 bits(1234567890123456789e11F),
                 false,
                 "\n"},
        // Cut after 19 digits, to ...886, the value lies below the double halfway between
        // 1 + 2^-24 and its upper neighbour; the double 1 + 2^-24 then goes to the even 1.
        ReadCase{"OnlyNineteenDigitsCount", {"1.0000000596046448865\n"}, bits(1.0F), false, "\n"},
        ReadCase{"Comma", {"3,5\n"}, bits(3.0F), false, ",5\n"},
        ReadCase{"SecondPoint", {"1.2.3\n"}, bits(1.2F), false, ".3\n"},
        ReadCase{"HexPrefix", {"0x10\n"}, kZero, false, "x10\n"},
        ReadCase{"ExponentThenLetter", {"1e+5x\n"}, bits(100000.0F), false, "x\n"},
        ReadCase{"Infinity", {"inf\n"}, kUnchanged, true, "inf\n"},
        ReadCase{"PointAlone", {".\n"}, kUnchanged, true, "\n"},
        ReadCase{"PointThenExponent", {".e5\n"}, kUnchanged, true, "e5\n"},
        ReadCase{"ExponentWithoutNumber", {"e5\n"}, kUnchanged, true, "e5\n"},
        ReadCase{"ExponentWithoutDigits", {"1e\n"}, kUnchanged, true, "\n"},
        ReadCase{"ExponentSignWithoutDigits", {"1e+\n"}, kUnchanged, true, "\n"},
        ReadCase{"SpaceInsideExponent", {"1e 5\n"}, kUnchanged, true, " 5\n"},
        ReadCase{"AboveSingleRange", {"1e39\n"}, kInfinity, false, "\n"},
        ReadCase{"BelowSingleRange", {"-1e39\n"}, kMinusInfinity, false, "\n"},
        ReadCase{"LargestSingle",
                 {"3.40282357e38\n"},
                 bits(std::numeric_limits<float>::max()),
                 false,
                 "\n"},
        ReadCase{"JustAboveLargestSingle", {"3.4028237e38\n"}, kInfinity, false, "\n"},
        ReadCase{"CutTowardZeroBelowTwoTo128", {"3e38\n"}, 0x7f61b1e5U, false, "\n"},
        ReadCase{"Subnormal", {"1e-40\n"}, bits(1e-40F), false, "\n"},
        ReadCase{"SmallestSubnormal", {"2e-45\n"}, 1U, false, "\n"},
        ReadCase{"BelowSmallestSubnormal", {"1e-45\n"}, kZero, false, "\n"},
        ReadCase{"FarBelowSmallestSubnormal", {"1e-50\n"}, kZero, false, "\n"},
        ReadCase{"NegativeFarBelowSmallestSubnormal", {"-1e-50\n"}, kMinusZero, false, "\n"},
        ReadCase{"ExponentBeyondExtendedRange", {"1e5000\n"}, kInfinity, false, "\n"},
        ReadCase{"ZeroWithHugeExponent", {"0e5000\n"}, kZero, false, "\n"},
        ReadCase{"ProductBeyondExtendedRange", {"99e4931\n"}, kInfinity, false, "\n"},
        ReadCase{"NegativeProductBeyondExtendedRange", {"-99e4931\n"}, kMinusInfinity, false, "\n"},
        ReadCase{
            "ExponentWithManyDigits", {"1e" + std::string(60, '9') + "\n"}, kInfinity, false, "\n"},
        ReadCase{"NegativeExponentWithManyDigits",
                 {"-1e-" + std::string(60, '9') + "\n"},
                 kMinusZero,
                 false,
                 "\n"},
        ReadCase{"ExponentWithManyLeadingZeros",
                 {"1e" + std::string(100, '0') + "1\n"},
                 bits(10.0F),
                 false,
                 "\n"},
        ReadCase{"SplitAcrossReads", {"1", "2.", "5e", "-", "1\n"}, bits(1.25F), false, "\n"},
        ReadCase{"SignAloneOnItsLine", {"-\n", ".5\n"}, bits(-0.5F), false, "\n"},
        ReadCase{"AtVeryEnd", {"2.5"}, bits(2.5F), true, ""},
        ReadCase{"ExponentLetterAtVeryEnd", {"1e"}, kUnchanged, true, ""},
        ReadCase{"EndBeforeAnyDigit", {" \n"}, kUnchanged, true, ""},
        ReadCase{"DigitLimit",
                 {"1." + k5000Zeros + "e" + kExponent131Digits + "\n"},
                 bits(10.0F),
                 false,
                 "\n"},
        ReadCase{"OneDigitOverLimit",
                 {"1." + k5000Zeros + "e" + kExponent132Digits + "\n"},
                 kUnchanged,
                 true,
                 "\n"},
        ReadCase{"SixThousandDigits", {std::string(6000, '1') + "\n"}, kUnchanged, true, "\n"}),
    test_support::CaseName{});

// The point alone fails and stops the reader. The second call must fail without touching its
// variable or asking the source again, so one read is counted and "5\n" is never fetched.
TEST(DecimalRead, StoppedReaderSkipsWithoutReading) {
    ScriptedReader input({".\n", "5\n"});
    float first = kBefore;
    float second = kBefore;
    EXPECT_FALSE(read_decimal_number(input.reader, first));
    EXPECT_FALSE(read_decimal_number(input.reader, second));
    EXPECT_EQ(bits(second), kUnchanged);
    EXPECT_EQ(input.source.reads_made(), 1U);
    EXPECT_EQ(input.reader.unread(), "\n");
}

// The first number ends at the second point, which no longer fits it. That point then starts the
// next number, so ".3" gives 0.3 and both come from a single line.
TEST(DecimalRead, NextNumberComesFromTheRestOfTheLine) {
    ScriptedReader input({"1.2.3\n"});
    float first = 0.0F;
    float second = 0.0F;
    read_decimal_number(input.reader, first);
    read_decimal_number(input.reader, second);
    EXPECT_EQ(bits(first), bits(1.2F));
    EXPECT_EQ(bits(second), bits(0.3F));
    EXPECT_FALSE(input.reader.stopped());
}

}  // namespace
}  // namespace console
