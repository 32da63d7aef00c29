// How the dialogue meets the system: the size of each read, and each piece of output in one
// write, down to the edges of the output chunk and of the report line.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "dialogue.hpp"
#include "io/byte_source.hpp"
#include "io/text_output.hpp"
#include "support/dialogue_texts.hpp"
#include "support/scripted_source.hpp"

namespace console {
namespace {

using test_support::ScriptedSource;
using Writes = std::vector<std::string>;

// Keeps each write apart: a socket of packets delivers one packet per write.
class WriteRecorder {
  public:
    WriteRecorder() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_.data()), 0); }
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;
    ~WriteRecorder() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }

    [[nodiscard]] int fd() const { return ends_[1]; }
    // The writes made so far, each as it was written.
    std::vector<std::string> writes() {
        std::vector<std::string> writes;
        std::array<char, 4096> packet{};
        for (ssize_t count = 0;
             (count = ::recv(ends_[0], packet.data(), packet.size(), MSG_DONTWAIT)) > 0;) {
            writes.emplace_back(packet.data(), static_cast<std::size_t>(count));
        }
        return writes;
    }

  private:
    std::array<int, 2> ends_{-1, -1};
};

TEST(DialogueReads, AskFor512BytesEveryTime) {
    // Long runs of white space before each number and text before the pause, so that every
    // reader reads more than once.
    ScriptedSource source({std::string(1500, ' ') + "17\n" + std::string(1100, '\n') + "5" +
                           std::string(700, ' ') + "\n" + std::string(600, 'x') + "\n"});
    WriteRecorder output;
    Dialogue dialogue(source, output.fd(), output.fd());
    std::int32_t whole = 0;
    float decimal = 0.0F;
    dialogue.prompt_then_read("a:", whole);
    dialogue.prompt_then_read("b:", decimal);
    dialogue.closing_pause();
    EXPECT_EQ(whole, 17);
    EXPECT_EQ(decimal, 5.0F);
    EXPECT_GE(source.capacities().size(), 7U);
    EXPECT_EQ(source.capacities(), std::vector<std::size_t>(source.capacities().size(), 512));
}

TEST(DialogueWrites, EachPieceOfADivisionGoesOutInOneWrite) {
    using test_support::teilung_dialogue::kDividendPrompt;
    using test_support::teilung_dialogue::kDivisorPrompt;
    ScriptedSource source({"17\n5\n\n"});
    WriteRecorder output;
    Dialogue dialogue(source, output.fd(), output.fd());
    std::int32_t dividend = 0;
    std::int32_t divisor = 0;
    dialogue.prompt_then_read(kDividendPrompt, dividend);
    dialogue.prompt_then_read(kDivisorPrompt, divisor);
    dialogue.end_line();
    dialogue.write(divisor);
    dialogue.write(" ist in ");
    dialogue.write(dividend);
    dialogue.write(" ");
    dialogue.write(dividend / divisor);
    dialogue.write("-mal enthalten. Der Rest der Division betraegt: ");
    dialogue.write(dividend % divisor);
    dialogue.end_line();
    dialogue.closing_pause();
    EXPECT_EQ(output.writes(),
              (Writes{kDividendPrompt, kDivisorPrompt, "\r\n", "5", " ist in ", "17", " ", "3",
                      "-mal enthalten. Der Rest der Division betraegt: ", "2", "\r\n", "\r\n",
                      test_support::kClosingMessage}));
}

TEST(DialogueWrites, EachPieceOfRectangleMeasuresAndTheReportGoesOutInOneWrite) {
    using test_support::rechteck_dialogue::kLengthPrompt;
    using test_support::rechteck_dialogue::kWidthPrompt;
    ScriptedSource source({"1e39\n2.5\n\n"});
    WriteRecorder output;
    WriteRecorder error;
    Dialogue dialogue(source, output.fd(), error.fd());
    float length = 0.0F;
    float width = 0.0F;
    dialogue.prompt_then_read(kLengthPrompt, length);
    dialogue.prompt_then_read(kWidthPrompt, width);
    dialogue.report("pow: OVERFLOW error");
    dialogue.write("\n\nFlaeche = ");
    dialogue.write(length);
    dialogue.write(", Umfang = ");
    dialogue.write(width * 2.0F);
    dialogue.write("\nund die Diagonale = ");
    dialogue.write(1.41421356F);
    dialogue.closing_pause();
    EXPECT_EQ(output.writes(), (Writes{kLengthPrompt, kWidthPrompt, "\r\n\r\nFlaeche = ", "+INF",
                                       ", Umfang = ", "5", "\r\nund die Diagonale = ", "1.41421",
                                       "\r\n", test_support::kClosingMessage}));
    EXPECT_EQ(error.writes(), Writes{"\r\npow: OVERFLOW error\r\n"});
}

struct ChunkCase {
    const char* name;
    std::string piece;
    Writes writes;
};

class OutputChunkEdge : public ::testing::TestWithParam<ChunkCase> {};

// A piece goes out in one write as long as it fits the 256-byte chunk; a longer one is cut
// where the next byte, or the two bytes of a line end, would not fit.
TEST_P(OutputChunkEdge, CutsAPieceOnlyWhereTheChunkIsFull) {
    WriteRecorder output;
    TextOutput text(output.fd());
    text.write(GetParam().piece);
    EXPECT_EQ(output.writes(), GetParam().writes);
}

const std::string k253(253, 'x');
const std::string k254(254, 'x');
const std::string k255(255, 'x');

INSTANTIATE_TEST_SUITE_P(
    Edges, OutputChunkEdge,
    ::testing::Values(ChunkCase{"LineEndAfter254Fills256", k254 + "\n", {k254 + "\r\n"}},
                      ChunkCase{"LineEndAfter255GoesOnAlone", k255 + "\n", {k255, "\r\n"}},
                      ChunkCase{"ByteAfter255GoesOnAlone", k255 + "y", {k255, "y"}},
                      ChunkCase{"LineEndFills255ThenAByte", k253 + "\ny", {k253 + "\r\n", "y"}},
                      ChunkCase{"LineEndFills256ThenAByte", k254 + "\ny", {k254 + "\r\n", "y"}},
                      ChunkCase{"ExactlyOneChunkOfBytes", k255, {k255}}),
    [](const ::testing::TestParamInfo<ChunkCase>& edge) { return std::string(edge.param.name); });

// A report is one write of at most 128 bytes: its line ends and the first 124 characters.
TEST(DialogueReport, CutsTheMessageAfter124Characters) {
    for (std::size_t size = 122; size <= 132; ++size) {
        std::string message(size, ' ');
        for (std::size_t i = 0; i < size; ++i) {
            message[i] = static_cast<char>('a' + i % 26);
        }
        ScriptedSource source;
        WriteRecorder error;
        const Dialogue dialogue(source, STDOUT_FILENO, error.fd());
        dialogue.report(message);
        EXPECT_EQ(error.writes(), Writes{"\r\n" + message.substr(0, 124) + "\r\n"})
            << "a message of " << size << " characters";
    }
}

}  // namespace
}  // namespace console
