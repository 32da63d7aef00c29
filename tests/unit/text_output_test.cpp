/*
 * Checks the text output through a pipe: line ends, long pieces and failed writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "io/text_output.hpp"
#include "support/pipe.hpp"

namespace console {
namespace {

using test_support::Pipe;

TEST(TextOutput, WritesEveryNewlineAsCarriageReturnLineFeed) {
    Pipe pipe;
    TextOutput output(pipe.writer());
    output.write("\n\nFlaeche = ");
    output.write("a\tb\n");
    EXPECT_EQ(pipe.drain(), "\r\n\r\nFlaeche = a\tb\r\n");
    EXPECT_FALSE(output.failed());
}

TEST(TextOutput, LongPieceComesOutWhole) {
    const std::string line(300, 'x');
    // With both line ends widened this makes 604 bytes, more than one output chunk holds, so the
    // pieces must join without loss.
    const std::string piece = line + "\n" + line + "\n";
    Pipe pipe;
    TextOutput output(pipe.writer());
    output.write(piece);
    EXPECT_EQ(pipe.drain(), line + "\r\n" + line + "\r\n");
}

TEST(TextOutput, FailedWriteDropsEverythingAfter) {
    Pipe pipe;
    // With no reading end left, the first write fails, and the failure must last.
    pipe.close_reader();
    TextOutput output(pipe.writer());
    output.write("lost");
    EXPECT_TRUE(output.failed());
    output.write("also lost");
    EXPECT_TRUE(output.failed());
}

}  // namespace
}  // namespace console
