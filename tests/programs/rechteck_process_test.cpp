/*
 * Starts the program at RECHTECK_PATH once for each table row, feeds it the row's input and
 * compares its whole standard output, its standard error and its exit status. One test body serves
 * both tables: the first holds ordinary and extreme sides, the second very long numbers with
 * exponents around a limit. The rows share no state, so a new case needs just a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.hpp"
#include "support/dialogue_texts.hpp"
#include "support/process_runner.hpp"

namespace console {
namespace {

using test_support::run_program;
using test_support::rechteck_dialogue::kOverflowReport;
using test_support::rechteck_dialogue::output;

// The measures are expected texts, not numbers, so the comparison also tells -0 from 0 and checks
// the rounding to six digits.
struct RectangleCase {
    std::string name;
    std::string input;
    std::string area;
    std::string perimeter;
    std::string diagonal;
    // True in the rows where an entered side is itself beyond the single range, as 1e39 is; false
    // where finite sides give an infinite measure, as 1e20 × 1e20 does.
    bool reports = false;  // the math error report on standard error
};

class RechteckProcessTest : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(RechteckProcessTest, WritesTheThreeMeasures) {
    const RectangleCase& c = GetParam();
    const auto result = run_program(RECHTECK_PATH, c.input);
    EXPECT_EQ(result.out, output(c.area, c.perimeter, c.diagonal));
    EXPECT_EQ(result.err, c.reports ? kOverflowReport : "");
    EXPECT_EQ(result.exit_status, 0);
}

// A failed read leaves its side and the next one at 0: "x" makes both 0, and "3,5" gives length 3
// and width 0, hence perimeter 6 and diagonal 3. The square of 1e-30 is too small for a single, so
// that area is 0, yet the diagonal must still be 1.41421e-30.
INSTANTIATE_TEST_SUITE_P(
    Measures, RechteckProcessTest,
    ::testing::Values(
        RectangleCase{"ThreeFour", "3\n4\n", "12", "14", "5"},
        RectangleCase{"SixEight", "6\n8\n", "48", "28", "10"},
        RectangleCase{"Fractions", "2.5\n1.5\n", "3.75", "8", "2.91548"},
        RectangleCase{"UnitSquare", "1\n1\n", "1", "4", "1.41421"},
        RectangleCase{"TenByTwoAndAHalf", "10\n2.5\n", "25", "25", "10.3078"},
        RectangleCase{"ZeroSide", "0\n5\n", "0", "10", "5"},
        RectangleCase{"BothZero", "0\n0\n", "0", "0", "0"},
        RectangleCase{"NegativeLength", "-3\n4\n", "-12", "2", "5"},
        RectangleCase{"BothNegative", "-3\n-4\n", "12", "-14", "5"},
        RectangleCase{"NegativeTimesZero", "-3\n0\n", "-0", "-6", "3"},
        RectangleCase{"LargeSides", "1e19\n1e19\n", "1e+38", "4e+19", "1.41421e+19"},
        RectangleCase{"TinySides", "1e-30\n1e-30\n", "0", "4e-30", "1.41421e-30"},
        RectangleCase{"SubnormalLength", "1e-40\n0\n", "0", "1.99999e-40", "9.99995e-41"},
        RectangleCase{"InfiniteLength", "1e39\n1\n", "+INF", "+INF", "+INF", true},
        RectangleCase{"NegativeInfiniteLength", "-1e39\n1\n", "-INF", "-INF", "+INF", true},
        RectangleCase{"AreaBeyondRange", "1e20\n1e20\n", "+INF", "4e+20", "1.41421e+20"},
        RectangleCase{"PerimeterBeyondRange", "3e38\n1\n", "3e+38", "+INF", "3e+38"},
        RectangleCase{"DiagonalBeyondRange", "3e38\n3e38\n", "+INF", "+INF", "+INF"},
        RectangleCase{"InfiniteTimesZero", "1e39\n0\n", "+NAN", "+INF", "+INF", true},
        RectangleCase{"OppositeInfinities", "1e39\n-1e39\n", "-INF", "+NAN", "+INF", true},
        RectangleCase{"BothOnOneLine", "3 4\n", "12", "14", "5"},
        RectangleCase{"FirstReadFails", "x\n4\n", "0", "0", "0"},
        RectangleCase{"CommaEndsTheNumber", "3,5\n4\n", "0", "6", "3"}),
    test_support::CaseName{});

// Entries whose written exponent lies at the end of the extended range or beyond it, with enough
// digits before it to pull the value back into the single range: beyond 4932 the written
// exponent alone makes the value zero or infinite, whatever the digits.
const std::string kOneThenZeros = "1" + std::string(4950, '0');         // 1e4950
const std::string kZerosThenOne = "0." + std::string(4940, '0') + "1";  // 1e-4941

// 1e4950 with e-4932 is 1e18, so width 2 gives the area 2e+18. With e-4933 the length counts as 0,
// which leaves perimeter 4 and diagonal 2. The exponent 18446744073709551616 is 2^64: a 64-bit
// count would wrap to 0 and give the opposite extreme, infinity instead of 0 or 0 instead of
// infinity.
INSTANTIATE_TEST_SUITE_P(
    ExponentEdges, RechteckProcessTest,
    ::testing::Values(
        RectangleCase{"LargestNegativeExponent", kOneThenZeros + "e-4932\n2\n", "2e+18", "2e+18",
                      "1e+18"},
        RectangleCase{"NegativeExponentOnePast", kOneThenZeros + "e-4933\n2\n", "0", "4", "2"},
        RectangleCase{"NegativeExponentOnePastWithZeros", kOneThenZeros + "e-0004933\n2\n", "0",
                      "4", "2"},
        RectangleCase{"NegativeExponentBeyondAWord", kOneThenZeros + "e-18446744073709551616\n2\n",
                      "0", "4", "2"},
        RectangleCase{"LargestPositiveExponent", kZerosThenOne + "e4932\n2\n", "2e-09", "4", "2"},
        RectangleCase{"PositiveExponentOnePast", kZerosThenOne + "e4933\n2\n", "+INF", "+INF",
                      "+INF", true},
        RectangleCase{"NegativeSideExponentOnePast", "-" + kZerosThenOne + "e+4933\n2\n", "-INF",
                      "-INF", "+INF", true},
        RectangleCase{"PositiveExponentBeyondAWord", kZerosThenOne + "e18446744073709551616\n2\n",
                      "+INF", "+INF", "+INF", true}),
    test_support::CaseName{});

}  // namespace
}  // namespace console
