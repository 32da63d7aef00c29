/*
 * Runs a dialogue over scripted input and a pipe, and checks the joined output of prompts and
 * numbers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "dialogue.hpp"
#include "support/pipe.hpp"
#include "support/scripted_source.hpp"

namespace console {
namespace {

using test_support::Pipe;
using test_support::ScriptedSource;

TEST(Dialogue, PromptsForDecimalNumbersAndWritesThem) {
    ScriptedSource source({"2.5\n", "x\n"});
    Pipe output;
    Dialogue dialogue(source, output.writer(), output.writer());
    float first = 0.0F;
    // The second read meets "x", which is no number, so the variable must keep this 7, and 7 is
    // what the output shows.
    float second = 7.0F;
    dialogue.prompt_then_read("Laenge:\t", first);
    dialogue.prompt_then_read("Breite:\t", second);
    dialogue.write(first);
    dialogue.write(" ");
    dialogue.write(second);
    dialogue.write(" ");
    dialogue.write(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(output.drain(), "Laenge:\tBreite:\t2.5 7 -INF");
}

}  // namespace
}  // namespace console
