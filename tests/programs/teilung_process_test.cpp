/*
 * Runs the program at TEILUNG_PATH on whole-number input and checks both ways it can end.
 * Divisions with a result must write the result sentence, leave standard error empty and exit with
 * 0. Refused inputs must write a fixed standard output, put the reason on standard error and exit
 * with 1. Each way has its own case type, fixture and table, because the expectations differ in
 * kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.hpp"
#include "support/dialogue_texts.hpp"
#include "support/process_runner.hpp"

namespace console {
namespace {

using test_support::run_program;
using test_support::teilung_dialogue::output;
using test_support::teilung_dialogue::refusal_output;
using test_support::teilung_dialogue::refusal_report;
using test_support::teilung_dialogue::sentence;

struct DivisionCase {
    std::string name;
    std::string input;
    // Built by sentence() from divisor, dividend, quotient and remainder, in this order; the input
    // has the dividend first.
    std::string sentence;  // the result sentence as the console shows it
};

class TeilungProcessTest : public ::testing::TestWithParam<DivisionCase> {};

TEST_P(TeilungProcessTest, WritesTheResultSentence) {
    const auto result = run_program(TEILUNG_PATH, GetParam().input);
    EXPECT_EQ(result.out, output(GetParam().sentence));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
}

// The quotient is cut toward zero and the remainder takes the dividend's sign, so that quotient ×
// divisor + remainder gives the dividend again: -17 by 5 is -3 remainder -2, and 17 by -5 is -3
// remainder 2. At the range edge, -2147483648 by 2147483647 is -1 remainder -1.
INSTANTIATE_TEST_SUITE_P(
    Divisions, TeilungProcessTest,
    ::testing::Values(
        DivisionCase{"Plain", "17\n5\n", sentence("5", "17", "3", "2")},
        DivisionCase{"NegativeDividend", "-17\n5\n", sentence("5", "-17", "-3", "-2")},
        DivisionCase{"NegativeDivisor", "17\n-5\n", sentence("-5", "17", "-3", "2")},
        DivisionCase{"BothNegative", "-17\n-5\n", sentence("-5", "-17", "3", "-2")},
        DivisionCase{"ZeroDividend", "0\n5\n", sentence("5", "0", "0", "0")},
        DivisionCase{"SmallerDividend", "3\n7\n", sentence("7", "3", "0", "3")},
        DivisionCase{"SmallerNegativeDividend", "-3\n7\n", sentence("7", "-3", "0", "-3")},
        DivisionCase{"Equal", "7\n7\n", sentence("7", "7", "1", "0")},
        DivisionCase{"SmallestByOne", "-2147483648\n1\n",
                     sentence("1", "-2147483648", "-2147483648", "0")},
        DivisionCase{"SmallestByLargest", "-2147483648\n2147483647\n",
                     sentence("2147483647", "-2147483648", "-1", "-1")},
        DivisionCase{"LargestBySmallest", "2147483647\n-2147483648\n",
                     sentence("-2147483648", "2147483647", "0", "2147483647")},
        DivisionCase{"SmallestBySmallest", "-2147483648\n-2147483648\n",
                     sentence("-2147483648", "-2147483648", "1", "0")},
        DivisionCase{"LargestByMinusOne", "2147483647\n-1\n",
                     sentence("-1", "2147483647", "-2147483647", "0")},
        DivisionCase{"BothOnOneLine", "17 5\n", sentence("5", "17", "3", "2")}),
    test_support::CaseName{});

struct RefusalCase {
    std::string name;
    std::string input;
    // The reason alone; refusal_report() makes the full standard error text from it.
    std::string message;
};

class TeilungRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TeilungRefusalTest, ReportsOnStandardErrorAndEndsWithStatusOne) {
    const auto result = run_program(TEILUNG_PATH, GetParam().input);
    // The expected output takes no argument: it is the same for each refusal, whatever was entered
    // and whichever reason applies.
    EXPECT_EQ(result.out, refusal_output());
    EXPECT_EQ(result.err, refusal_report(GetParam().message));
    EXPECT_EQ(result.exit_status, 1);
}

// Expected when a zero was really entered as the divisor, which includes "-0", since a whole
// number has no negative zero.
const std::string kDivisionByZero{test_support::texts::teilung::divisionByZero};
// The divisor is 0 because no number was read into it.
const std::string kNoNumberRead{test_support::texts::teilung::noDivisorRead};

// The rows keep three reasons apart. -2147483648 by -1 would be 2147483648, one more than the
// largest value. A failed first read also leaves the divisor unread, so "x" followed by 5 reports
// the missing divisor, and in "3,5" the comma stops the second read. A divisor out of range counts
// as not read. The last row pairs the smallest dividend with an unreadable divisor, which must not
// be reported as a quotient out of range.
INSTANTIATE_TEST_SUITE_P(
    NoWholeNumberResult, TeilungRefusalTest,
    ::testing::Values(RefusalCase{"DivisorZero", "17\n0\n", kDivisionByZero},
                      RefusalCase{"DivisorZeroAtVeryEnd", "17\n0", kDivisionByZero},
                      RefusalCase{"DivisorMinusZero", "17\n-0\n", kDivisionByZero},
                      RefusalCase{"QuotientOutOfRange", "-2147483648\n-1\n",
                                  std::string{test_support::texts::teilung::quotientBeyondRange}},
                      RefusalCase{"FailedFirstRead", "x\n5\n", kNoNumberRead},
                      RefusalCase{"LettersOnly", "abc\n", kNoNumberRead},
                      RefusalCase{"FailedSecondRead", "17\n-\n", kNoNumberRead},
                      RefusalCase{"LettersAsDivisor", "17\nx\n", kNoNumberRead},
                      RefusalCase{"DecimalComma", "3,5\n", kNoNumberRead},
                      RefusalCase{"DivisorOutOfRange", "17\n99999999999\n", kNoNumberRead},
                      RefusalCase{"EndAfterDividendLine", "17\n", kNoNumberRead},
                      RefusalCase{"EndRightAfterDividend", "17", kNoNumberRead},
                      RefusalCase{"NoInputAtAll", "", kNoNumberRead},
                      RefusalCase{"ByteTwentySixForDivisor", "17\n\x1a\n", kNoNumberRead},
                      RefusalCase{"NothingReadIntoMinusOne", "-2147483648\nx\n", kNoNumberRead}),
    test_support::CaseName{});

}  // namespace
}  // namespace console
