#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "support/dialogue_texts.hpp"
#include "support/process_runner.hpp"

namespace console {
namespace {

using test_support::InputKind;
using test_support::OutputKind;
using test_support::ProcessResult;
using test_support::run_program;
namespace wechsel_dialogue = test_support::wechsel_dialogue;

void expect_completed(const ProcessResult& result, int status = 0) {
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, status);
}

class EveryProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryProgram, ClosedOutputPipeEndsTheRunNormally) {
    expect_completed(
        run_program(GetParam(), {.input = "3\n8\n", .output_kind = OutputKind::closed_pipe}));
}

TEST_P(EveryProgram, FullDiskEndsTheRunNormally) {
    expect_completed(
        run_program(GetParam(), {.input = "3\n8\n", .output_kind = OutputKind::dev_full}));
}

TEST_P(EveryProgram, InputBeyondEveryReadIsNoHang) {
    // The pause takes the first character after what the number reader took in.
    const std::string lines = "3\n8\n" + std::string(2000, '\n');
    expect_completed(run_program(GetParam(), {.input = lines, .input_kind = InputKind::pipe}));
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram,
                         ::testing::Values(RECHTECK_PATH, TEILUNG_PATH, WECHSEL_PATH));

TEST(HostileInput, UnreadableStandardInputIsTheEndOfInput) {
    for (const InputKind kind : {InputKind::closed, InputKind::directory}) {
        const auto result = run_program(WECHSEL_PATH, {.input = "", .input_kind = kind});
        EXPECT_EQ(result.out, wechsel_dialogue::output("0", "0"));
        expect_completed(result);
    }
}

TEST(HostileInput, NulAndHighBytesAreNoNumbers) {
    const auto nul = run_program(WECHSEL_PATH, std::string("\0"
                                                           "3\n8\n",
                                                           5));
    EXPECT_EQ(nul.out, wechsel_dialogue::output("0", "0"));
    expect_completed(nul);
    const auto high = run_program(WECHSEL_PATH, "3\xff\n8\n\xe4\n");
    EXPECT_EQ(high.out, wechsel_dialogue::output("3", "0"));
    expect_completed(high);
}

// A run that reads 3 and then meets a character that is neither white space nor a digit where the
// second number should begin, as each program ends it.
struct SecondReadFails {
    std::string program;
    std::string path;
    std::string out;
    std::string err;
    int status = 0;
};

// A failure names the program, not the bytes of the case.
void PrintTo(const SecondReadFails& run, std::ostream* out) {
    *out << run.program;
}

std::vector<SecondReadFails> second_read_fails() {
    namespace teilung_dialogue = test_support::teilung_dialogue;
    return {
        {"rechteck", RECHTECK_PATH, test_support::rechteck_dialogue::output("0", "6", "3"), "", 0},
        {"teilung", TEILUNG_PATH, teilung_dialogue::refusal_output(),
         teilung_dialogue::refusal_report(test_support::texts::teilung::noDivisorRead), 1},
        {"wechsel", WECHSEL_PATH, wechsel_dialogue::output("3", "0"), "", 0},
    };
}

using CodeAtARead = std::tuple<SecondReadFails, int>;

class CodeAtTheMaskEnds : public ::testing::TestWithParam<CodeAtARead> {};

// The codes on either side of the white-space test's 64-bit mask and of the ASCII range: each is
// no number, and the digit after it is never read.
TEST_P(CodeAtTheMaskEnds, IsNoNumber) {
    const auto& [program, code] = GetParam();
    const auto result =
        run_program(program.path, std::string("3\n") + static_cast<char>(code) + "5\n");
    EXPECT_EQ(result.out, program.out);
    EXPECT_EQ(result.err, program.err);
    expect_completed(result, program.status);
}

INSTANTIATE_TEST_SUITE_P(SecondRead, CodeAtTheMaskEnds,
                         ::testing::Combine(::testing::ValuesIn(second_read_fails()),
                                            ::testing::Values(63, 64, 127, 128, 255)),
                         [](const ::testing::TestParamInfo<CodeAtARead>& test) {
                             return std::get<0>(test.param).program + "Code" +
                                    std::to_string(std::get<1>(test.param));
                         });

// Peak resident size of a wechsel run fed `input` through a pipe, taken at the closing pause.
ProcessResult run_measured(const std::string& input) {
    return run_program(WECHSEL_PATH, {.input = input,
                                      .input_kind = InputKind::pipe,
                                      .measure_when_shown = test_support::kClosingMessage});
}

// A run of `count` copies of `character`, then `rest`: built in place, since g++ 12 at -O3 takes
// the move out of a temporary of 100 MB for a copy into the short-string buffer and warns.
std::string after_run(std::size_t count, char character, std::string_view rest) {
    std::string input(count, character);
    input.append(rest);
    return input;
}

TEST(HostileInput, LongInputRunsInConstantMemory) {
    const auto baseline = run_measured("3\n8\n");
    const auto white_space = run_measured(after_run(100'000'000, ' ', "3\n8\n"));
    EXPECT_EQ(white_space.out, wechsel_dialogue::output("3", "8"));
    expect_completed(white_space);
    const auto digits = run_measured(after_run(10'000'000, '7', "\n8\n"));
    EXPECT_EQ(digits.out, wechsel_dialogue::output("0", "0"));
    expect_completed(digits);
    ASSERT_GT(baseline.peak_resident_kib, 0);
    EXPECT_LT(white_space.peak_resident_kib, baseline.peak_resident_kib + 1024);
    EXPECT_LT(digits.peak_resident_kib, baseline.peak_resident_kib + 1024);
}

}  // namespace
}  // namespace console
