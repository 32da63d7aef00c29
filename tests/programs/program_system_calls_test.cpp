// The reads and writes of the programs as strace sees them: reads of 512 bytes from standard
// input, and each piece of a dialogue in one write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/dialogue_texts.hpp"

namespace console {
namespace {

// The lines strace writes for `calls` (such as "read") of `program` run with `input` on standard
// input; strings are written in hexadecimal escapes, whole.
std::vector<std::string> traced_calls(const char* program, const std::string& calls,
                                      const std::string& input) {
    const std::string name =
        ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string input_path = name + ".input";
    const std::string trace_path = name + ".trace";
    std::ofstream(input_path, std::ios::binary) << input;
    // The leak check at exit traces the process itself, which strace already does.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 strace -qq -xx -s 4096 -e trace=" + calls + " -o " +
        trace_path + " " + program + " <" + input_path + " >/dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), -1);
    std::ifstream trace(trace_path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The first group of `pattern` in each line that matches it whole.
std::vector<std::string> first_groups(const std::vector<std::string>& lines,
                                      const std::regex& pattern) {
    std::vector<std::string> groups;
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_match(line, match, pattern)) {
            groups.push_back(match[1]);
        }
    }
    return groups;
}

class ProgramSystemCalls : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::string_view(PROGRAM_LAUNCHER).empty()) {
            GTEST_SKIP() << "under an emulator, the system calls are the emulator's";
        }
        if (std::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "strace is not installed or may not trace here";
        }
    }
};

TEST_F(ProgramSystemCalls, StandardInputIsReadAtMost512BytesAtATime) {
    const std::string input = std::string(1500, ' ') + "17\n" + std::string(1100, '\n') + "5\n" +
                              std::string(600, 'x') + "\n";
    const std::regex read_from_input(R"(read\(0, .*, (\d+)\) += -?\d+)");
    const std::vector<std::string> capacities =
        first_groups(traced_calls(TEILUNG_PATH, "read", input), read_from_input);
    EXPECT_GE(capacities.size(), 6U);
    EXPECT_EQ(capacities, std::vector<std::string>(capacities.size(), "512"));
}

// The bytes of strace's "\x45\x69..." form.
std::string unescaped(const std::string& escaped) {
    std::string bytes;
    for (std::size_t at = 0; at + 4 <= escaped.size(); at += 4) {
        bytes += static_cast<char>(std::stoi(escaped.substr(at + 2, 2), nullptr, 16));
    }
    return bytes;
}

TEST_F(ProgramSystemCalls, EachPieceOfADivisionGoesOutInOneWrite) {
    const std::regex write_to_output(R"re(write\(1, "((?:\\x[0-9a-f]{2})*)", \d+\) += \d+)re");
    std::vector<std::string> writes;
    for (const std::string& escaped :
         first_groups(traced_calls(TEILUNG_PATH, "write", "17\n5\n\n"), write_to_output)) {
        writes.push_back(unescaped(escaped));
    }
    using test_support::teilung_dialogue::kDividendPrompt;
    using test_support::teilung_dialogue::kDivisorPrompt;
    EXPECT_EQ(writes, (std::vector<std::string>{
                          kDividendPrompt, kDivisorPrompt, "\r\n", "5", " ist in ", "17", " ", "3",
                          "-mal enthalten. Der Rest der Division betraegt: ", "2", "\r\n", "\r\n",
                          test_support::kClosingMessage}));
}

}  // namespace
}  // namespace console
