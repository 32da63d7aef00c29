/*
 * Checks TextOutput by letting it write into a real pipe and comparing the bytes that come out at
 * the other end. Each test writes first and drains afterwards in the same thread, so the text must
 * fit into the pipe's buffer. The output object is still alive when the pipe is drained, so a
 * write must have passed its bytes on by the time it returns.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "io/text_output.hpp"
#include "test_pipe.hpp"

namespace console {
namespace {

class Pipe {
  public:
    Pipe() { EXPECT_TRUE(testing::open_pipe(ends_)); }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_end(0);
        close_end(1);
    }
    int writer() const { return ends_[1]; }
    void close_reader() { close_end(0); }
    // Everything written so far, once the writing end is closed.
    std::string drain() {
        // While a writing end is open, a read from the empty pipe would block instead of reporting
        // the end.
        close_end(1);
        std::string text;
        std::array<char, 4096> chunk{};
        for (long count = 0;
             (count = testing::read_pipe(ends_[0], chunk.data(), chunk.size())) > 0;) {
            text.append(chunk.data(), static_cast<std::size_t>(count));
        }
        return text;
    }

  private:
    // The -1 marks an end as closed, so the destructor does not close again what drain or
    // close_reader has closed.
    void close_end(std::size_t end) {
        if (ends_.at(end) >= 0) {
            testing::close_pipe_end(ends_.at(end));
            ends_.at(end) = -1;
        }
    }

    std::array<int, 2> ends_{-1, -1};
};

TEST(TextOutput, WritesEveryNewlineAsCarriageReturnLineFeed) {
    Pipe pipe;
    TextOutput output(pipe.writer());
    output.write("\n\nFlaeche = ");
    output.write("a\tb\n");
    EXPECT_EQ(pipe.drain(), "\r\n\r\nFlaeche = a\tb\r\n");
    EXPECT_FALSE(output.failed());
}

// The piece has 602 bytes and comes out as 604, one carriage return more for each of its two
// newlines.
TEST(TextOutput, LongPieceComesOutWhole) {
    const std::string line(300, 'x');
    const std::string piece = line + "\n" + line + "\n";
    Pipe pipe;
    TextOutput output(pipe.writer());
    output.write(piece);
    EXPECT_EQ(pipe.drain(), line + "\r\n" + line + "\r\n");
}

TEST(TextOutput, FailedWriteDropsEverythingAfter) {
    Pipe pipe;
    // Without a reader the first write fails. The second one checks that the failure is
    // remembered.
    pipe.close_reader();
    TextOutput output(pipe.writer());
    output.write("lost");
    EXPECT_TRUE(output.failed());
    output.write("also lost");
    EXPECT_TRUE(output.failed());
}

}  // namespace
}  // namespace console
