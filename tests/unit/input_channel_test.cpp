/*
 * Checks how bytes pass from a scripted source through a shared input channel into text readers. A
 * reader asks for more only when its own buffer is used up, drops carriage returns and reports the
 * end of input as a code of its own. That end can be forgotten and asked past, unless byte 26
 * caused it: this is recorded in the channel and holds for its other readers too.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "io/characters.hpp"
#include "io/input_channel.hpp"
#include "io/text_reader.hpp"
#include "support/case_name.hpp"
#include "support/scripted_input.hpp"

namespace console {
namespace {

using test_support::ScriptedSource;
using ScriptedTextReader = test_support::ScriptedInput<TextReader>;

// Everything a reader takes until the first end of input.
std::string drain(TextReader& reader) {
    std::string text;
    // The code is compared as an int before it is narrowed: byte 255 arrives as 255 and stays
    // distinct from the end, which is -1. Without the take, peek would return the same character
    // forever.
    for (int c = reader.peek(); c != TextReader::kEnd; c = reader.peek()) {
        text += static_cast<char>(c);
        reader.take();
    }
    return text;
}

struct TextCase {
    const char* name;
    // Each element answers one read: an empty string is a read of zero bytes, nullopt a failed
    // one.
    std::vector<ScriptedSource::Read> reads;
    std::string expected;
};

class TextReaderTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextReaderTest, DeliversTheTextUpToTheFirstEndOfInput) {
    ScriptedTextReader input(GetParam().reads);
    EXPECT_EQ(drain(input.reader), GetParam().expected);
}

// The literals with byte 26 are split because a hex escape would take the following 5 as another
// of its digits. The length 3 is given because a string built from the bare literal would stop at
// the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextReaderTest,
    ::testing::Values(TextCase{"PlainLines", {"12\n", "34\n"}, "12\n34\n"},
                      TextCase{"CarriageReturnsDropped", {"1\r\n2\r\r\n"}, "1\n2\n"},
                      TextCase{"ReadOfOnlyCarriageReturnsIsNoEnd", {"\r", "\r\r", "7\n"}, "7\n"},
                      TextCase{"ByteTwentySixEndsTheRead",
                               {std::string("4\n\x1a"
                                            "5\n")},
                               "4\n"},
                      TextCase{"ByteTwentySixFirst",
                               {std::string("\x1a"
                                            "5\n"),
                                "6\n"},
                               ""},
                      TextCase{"NulAndHighBytesPassThrough",
                               {std::string("a\0\xff", 3)},
                               std::string("a\0\xff", 3)},
                      TextCase{"ZeroByteReadEndsIt", {"1", "", "2"}, "1"},
                      TextCase{"FailedReadEndsIt", {"1", std::nullopt, "2"}, "1"}),
    test_support::CaseName{});

// The script ends twice, once by zero bytes and once by a failure, and each end must be forgotten
// before the next read is made. The third read then delivers the 8.
TEST(TextReader, ZeroByteOrFailedReadEndsThatReadOnly) {
    ScriptedSource source({"", std::nullopt, "8\n"});
    InputChannel channel(source);
    TextReader reader(channel);
    EXPECT_EQ(reader.peek(), TextReader::kEnd);
    EXPECT_EQ(reader.peek(), TextReader::kEnd);  // held, without asking again
    EXPECT_EQ(source.reads_made(), 1U);
    reader.forget_end();
    EXPECT_EQ(reader.peek(), TextReader::kEnd);
    reader.forget_end();
    EXPECT_EQ(reader.peek(), '8');
    EXPECT_FALSE(channel.ended_for_good());
}

TEST(TextReader, ByteTwentySixEndsTheInputForEveryReader) {
    ScriptedSource source({std::string("9\x1a"), "more\n"});
    InputChannel channel(source);
    TextReader first(channel);
    TextReader second(channel);
    EXPECT_EQ(drain(first), "9");
    EXPECT_TRUE(channel.ended_for_good());
    EXPECT_EQ(second.peek(), TextReader::kEnd);
    // The second reader learned of the end from the channel alone; "more" was never asked for.
    EXPECT_EQ(source.reads_made(), 1U);
}

TEST(TextReader, ReadersKeepSeparateBuffersAndReadAtMost512Bytes) {
    const std::string long_line(1000, 'x');
    ScriptedSource source({long_line + "\n", "y\n"});
    InputChannel channel(source);
    TextReader numbers(channel);
    TextReader pause(channel);
    EXPECT_EQ(numbers.peek(), 'x');
    EXPECT_EQ(numbers.unread().size(), kReadSize);
    EXPECT_EQ(pause.peek(), 'x');  // the rest of the long line, not what `numbers` holds
    // Of the 1001 bytes the first reader took 512, which leaves 489 for this one: 488 letters and
    // the newline.
    EXPECT_EQ(pause.unread(), long_line.substr(kReadSize) + "\n");
    EXPECT_EQ(source.largest_capacity(), kReadSize);
}

// Every code a reader hands on, from the end of input (-1) to 255, against the classes' lists:
// 64, one past the white-space test's 64-bit mask, among them.
TEST(Characters, WhiteSpaceAndDigitsAreTheListedCodesAlone) {
    constexpr std::string_view kWhiteSpace = "\t\n\v\f\r ";
    constexpr std::string_view kDigits = "0123456789";
    const auto listed = [](std::string_view codes, int code) {
        return code >= 0 && codes.find(static_cast<char>(code)) != std::string_view::npos;
    };
    // Codes from 64 up matter because a shift count taken modulo 64 would make 73, the letter I,
    // look like 9, the tab.
    for (int code = TextReader::kEnd; code <= 255; ++code) {
        EXPECT_EQ(is_white_space(code), listed(kWhiteSpace, code)) << code;
        EXPECT_EQ(is_digit(code), listed(kDigits, code)) << code;
    }
}

}  // namespace
}  // namespace console
