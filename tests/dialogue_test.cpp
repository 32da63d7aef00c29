/*
 * Runs a Dialogue on scripted input with a pipe as its output and compares everything it wrote.
 * The source supplies the entries, prompts and numbers go into the pipe's write end, and the test
 * reads the other end once, after the last write.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

#include "dialogue.hpp"
#include "scripted_source.hpp"
#include "test_pipe.hpp"

namespace console {
namespace {

using testing::ScriptedSource;

// What the dialogue writes, caught in a pipe.
class CaughtOutput {
  public:
    CaughtOutput() { EXPECT_TRUE(testing::open_pipe(fds_)); }
    CaughtOutput(const CaughtOutput&) = delete;
    CaughtOutput& operator=(const CaughtOutput&) = delete;
    ~CaughtOutput() {
        testing::close_pipe_end(fds_[0]);
        testing::close_pipe_end(fds_[1]);
    }

    int fd() const { return fds_[1]; }
    // Makes a single read of at most 256 bytes, so the expected text has to fit. A failed read
    // gives an empty string instead of a negative length.
    std::string text() {
        std::array<char, 256> buffer{};
        const long count = testing::read_pipe(fds_[0], buffer.data(), buffer.size());
        return {buffer.data(), static_cast<std::size_t>(count < 0 ? 0 : count)};
    }

  private:
    std::array<int, 2> fds_{-1, -1};
};

TEST(Dialogue, PromptsForDecimalNumbersAndWritesThem) {
    ScriptedSource source({"2.5\n", "x\n"});
    CaughtOutput output;
    Dialogue dialogue(source, output.fd(), output.fd());
    float first = 0.0F;
    // Starts at 7 so that the unreadable "x" shows the variable keeps its old value.
    float second = 7.0F;
    dialogue.prompt_then_read("Laenge:\t", first);
    dialogue.prompt_then_read("Breite:\t", second);
    dialogue.write(first);
    dialogue.write(" ");
    dialogue.write(second);
    dialogue.write(" ");
    dialogue.write(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(output.text(), "Laenge:\tBreite:\t2.5 7 -INF");
}

}  // namespace
}  // namespace console
