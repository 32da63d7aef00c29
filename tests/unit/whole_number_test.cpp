/*
 * Checks reading and writing of 32-bit whole numbers. The table feeds scripted reads to a number
 * reader and looks at four things: the returned success, the variable, whether the reader has
 * stopped, and what is left in its buffer. The separate tests cover what carries over from one
 * read to the next, since a stopped reader refuses further numbers and unread text serves the next
 * call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "numbers/number_reader.hpp"
#include "numbers/whole_number.hpp"
#include "support/case_name.hpp"
#include "support/scripted_input.hpp"

namespace console {
namespace {

using test_support::ScriptedSource;
using ScriptedReader = test_support::ScriptedInput<NumberReader>;

// The value a variable holds before the read, to see that a failed read leaves it alone.
constexpr std::int32_t kBefore = 777;

struct ReadCase {
    std::string name;
    std::vector<ScriptedSource::Read> reads;
    // A successful row must not expect 777 itself, because the test takes that value to mean
    // failure.
    std::int32_t value;  // kBefore where the read fails
    // Not the same as failure: "42" followed by the end of input gives 42 and still stops the
    // reader.
    bool stopped;        // the number reader's state afterwards
    std::string unread;  // what stays in the number reader's buffer
};

class WholeNumberReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WholeNumberReadTest, ReadsValueAndLeavesTheRest) {
    const ReadCase& c = GetParam();
    ScriptedReader input(c.reads);
    std::int32_t variable = kBefore;
    EXPECT_EQ(read_whole_number(input.reader, variable), c.value != kBefore);
    EXPECT_EQ(variable, c.value);
    EXPECT_EQ(input.reader.stopped(), c.stopped);
    EXPECT_EQ(input.reader.unread(), c.unread);
}

// With one digit after them these zeros make 5132 digits, the most a number may have. Leading
// zeros count, so a further zero makes the read fail although the value would still be 7.
const std::string k5131Zeros(5131, '0');

// Byte 26, which ends the input for good.
const std::string kEndOfText = "\x1a";

// A number out of range is consumed to its last digit, so only the newline stays. Where no digit
// is found, the offending character stays, but a sign before it is gone: "+-3" leaves "-3". White
// space, even a line end, may stand between sign and digits, so "-" and then "5" on the next line
// give -5. An end of input after digits completes the number; before any digit it is a failure.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeNumberReadTest,
    ::testing::Values(
        ReadCase{"Plain", {"42\n"}, 42, false, "\n"},
        ReadCase{"PlusSign", {"+7\n"}, 7, false, "\n"},
        ReadCase{"MinusZero", {"-0\n"}, 0, false, "\n"},
        ReadCase{"LeadingZeros", {"007\n"}, 7, false, "\n"},
        ReadCase{"SignThenSpace", {"- 12\n"}, -12, false, "\n"},
        ReadCase{"LettersAfter", {"12abc\n"}, 12, false, "abc\n"},
        ReadCase{"Comma", {"1,000\n"}, 1, false, ",000\n"},
        ReadCase{"HexPrefix", {"0x1A\n"}, 0, false, "x1A\n"},
        ReadCase{"Fraction", {"2.5\n"}, 2, false, ".5\n"},
        ReadCase{"Exponent", {"1e3\n"}, 1, false, "e3\n"},
        ReadCase{"Largest", {"2147483647\n"}, 2147483647, false, "\n"},
        ReadCase{
            "Smallest", {"-2147483648\n"}, std::numeric_limits<std::int32_t>::min(), false, "\n"},
        ReadCase{"AboveLargest", {"2147483648\n"}, kBefore, true, "\n"},
        ReadCase{"BelowSmallest", {"-2147483649\n"}, kBefore, true, "\n"},
        ReadCase{"TwoToThe32", {"4294967296\n"}, kBefore, true, "\n"},
        ReadCase{"ElevenDigits", {"10000000000\n"}, kBefore, true, "\n"},
        ReadCase{"ElevenNines", {"99999999999\n"}, kBefore, true, "\n"},
        // 2^64 + 7: a value that wraps in 64 bits would come out as 7.
        ReadCase{"PastTwoToThe64", {"18446744073709551623\n"}, kBefore, true, "\n"},
        ReadCase{"NoNumber", {"abc\n"}, kBefore, true, "abc\n"},
        ReadCase{"SignWithoutDigits", {"-x\n"}, kBefore, true, "x\n"},
        ReadCase{"SecondSign", {"+-3\n"}, kBefore, true, "-3\n"},
        ReadCase{"EmptyLineFirst", {"\n", "\t 5\n"}, 5, false, "\n"},
        ReadCase{"SignAloneOnItsLine", {"-\n", "5\n"}, -5, false, "\n"},
        ReadCase{"SplitAcrossReads", {"12", "34\n"}, 1234, false, "\n"},
        ReadCase{"CarriageReturnLineFeed", {"42\r\n"}, 42, false, "\n"},
        ReadCase{"AtVeryEnd", {"42"}, 42, true, ""},
        ReadCase{"ZeroByteReadAfterDigits", {"12", "", "34\n"}, 12, true, ""},
        ReadCase{"ByteTwentySixAfterDigits", {"42\x1a\n"}, 42, true, ""},
        ReadCase{"DigitsAfterByteTwentySix", {"+", kEndOfText + "7\n"}, kBefore, true, ""},
        ReadCase{"EndBeforeAnyDigit", {" \n\n"}, kBefore, true, ""},
        ReadCase{"FailedReadBeforeAnyDigit", {std::nullopt, "5\n"}, kBefore, true, ""},
        ReadCase{"DigitLimit", {k5131Zeros + "7\n"}, 7, false, "\n"},
        ReadCase{"OneDigitOverLimit", {k5131Zeros + "07\n"}, kBefore, true, "\n"},
        ReadCase{"FiveThousandZerosThen12", {std::string(5000, '0') + "12\n"}, 12, false, "\n"},
        ReadCase{"SixThousandZerosThen1", {std::string(6000, '0') + "1\n"}, kBefore, true, "\n"}),
    test_support::CaseName{});

// The first read fails on "x" and stops the reader. The second must fail at once: it neither asks
// the source for "5" nor touches the x left in the buffer.
TEST(WholeNumberRead, StoppedReaderSkipsWithoutReading) {
    ScriptedReader input({"x\n", "5\n"});
    std::int32_t first = kBefore;
    std::int32_t second = kBefore;
    EXPECT_FALSE(read_whole_number(input.reader, first));
    EXPECT_FALSE(read_whole_number(input.reader, second));
    EXPECT_EQ(second, kBefore);
    EXPECT_EQ(input.source.reads_made(), 1U);
    EXPECT_EQ(input.reader.unread(), "x\n");
}

// The first read stops at the space after 3 and leaves it in the buffer. The second skips it and
// finds 8 there, so the source is asked only once.
TEST(WholeNumberRead, SecondNumberComesFromTheRestOfTheLine) {
    ScriptedReader input({"3 8\n"});
    std::int32_t first = 0;
    std::int32_t second = 0;
    read_whole_number(input.reader, first);
    read_whole_number(input.reader, second);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 8);
    EXPECT_EQ(input.source.reads_made(), 1U);
    EXPECT_FALSE(input.reader.stopped());
}

TEST(WholeNumberRead, EndOfInputIsNotAskedForAgainWithinOneRead) {
    // At a console a second read after the end of input would wait for the user.
    ScriptedReader input({"12", "", "9\n"});
    std::int32_t value = 0;
    read_whole_number(input.reader, value);
    // One read brought "12" and one the end; a third would have fetched the "9".
    EXPECT_EQ(input.source.reads_made(), 2U);
}

TEST(WholeNumberText, WritesDigitsWithSignOfNegativesOnly) {
    EXPECT_EQ(whole_number_text(0).view(), "0");
    EXPECT_EQ(whole_number_text(-7).view(), "-7");
    EXPECT_EQ(whole_number_text(2147483647).view(), "2147483647");
    // The magnitude 2147483648 is one more than the largest 32-bit value, so the smallest number
    // cannot simply be negated in its own type before its digits are written.
    EXPECT_EQ(whole_number_text(std::numeric_limits<std::int32_t>::min()).view(), "-2147483648");
}

}  // namespace
}  // namespace console
