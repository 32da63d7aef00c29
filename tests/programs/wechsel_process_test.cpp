/*
 * Runs the program at WECHSEL_PATH and checks the two values in its sentences, its empty standard
 * error and its exit status. The table covers the dialogue itself; two single tests change how the
 * process is connected, with a closed output pipe or with input from a pipe.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/case_name.hpp"
#include "support/dialogue_texts.hpp"
#include "support/process_runner.hpp"

namespace console {
namespace {

using test_support::InputKind;
using test_support::OutputKind;
using test_support::run_program;
using test_support::wechsel_dialogue::output;

struct SwapCase {
    std::string name;
    std::string input;
    std::string first;  // as written in the first sentence
    std::string second;
};

class WechselProcessTest : public ::testing::TestWithParam<SwapCase> {};

TEST_P(WechselProcessTest, WritesBothSentencesAndEndsWithStatusZero) {
    const auto result = run_program(WECHSEL_PATH, GetParam().input);
    EXPECT_EQ(result.out, output(GetParam().first, GetParam().second));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
}

// A failed read yields 0 and ends the reading: after "abc" the 8 is not used, and 99999999999
// gives 0 instead of the nearest limit.
INSTANTIATE_TEST_SUITE_P(
    Dialogues, WechselProcessTest,
    ::testing::Values(SwapCase{"ThreeEight", "3\n8\n", "3", "8"},
                      SwapCase{"Equal", "5\n5\n", "5", "5"},
                      SwapCase{"ZeroNegative", "0\n-12\n", "0", "-12"},
                      SwapCase{"RangeEdges", "-2147483648\n2147483647\n", "-2147483648",
                               "2147483647"},
                      SwapCase{"BothOnOneLine", "3 8\n", "3", "8"},
                      SwapCase{"CarriageReturnLineFeed", "3\r\n8\r\n", "3", "8"},
                      SwapCase{"NoFinalLineEnd", "3\n8", "3", "8"},
                      SwapCase{"FirstReadFails", "abc\n8\n", "0", "0"},
                      SwapCase{"SecondReadFails", "4\n99999999999\n", "4", "0"},
                      SwapCase{"ByteTwentySixAfterFirst", "7\x1a\n8\n", "7", "0"},
                      SwapCase{"EmptyInput", "", "0", "0"}),
    test_support::CaseName{});

// Writing to a pipe without a reader raises SIGPIPE, which ends a process by default. The program
// must outlive it and still exit with 0.
TEST(WechselProcess, ClosedOutputPipeIsNoDeath) {
    const auto result =
        run_program(WECHSEL_PATH, {.input = "3\n8\n", .output_kind = OutputKind::closed_pipe});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 0);
}

TEST(WechselProcess, InputFromAPipe) {
    const auto result =
        run_program(WECHSEL_PATH, {.input = "3\n8\n", .input_kind = InputKind::pipe});
    EXPECT_EQ(result.out, output("3", "8"));
    EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
}  // namespace console
