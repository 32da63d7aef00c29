/*
 * Plays a person at a terminal: each test starts a program in a PtySession, waits for a prompt,
 * types lines or control keys and checks what the terminal shows and, where the run is followed to
 * its end, the exit status. Waiting with read_until before typing keeps the order of prompts and
 * echoes fixed, and read_for shows that nothing more comes for a while. The expected texts include
 * the terminal's echo of what was typed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "support/dialogue_texts.hpp"
#include "support/pty_session.hpp"

namespace console {
namespace {

using namespace std::chrono_literals;
using test_support::PtySession;
namespace rechteck_dialogue = test_support::rechteck_dialogue;
namespace teilung_dialogue = test_support::teilung_dialogue;
namespace wechsel_dialogue = test_support::wechsel_dialogue;

// The terminal turns each "\r\n" the programs write into "\r\r\n".
const std::string kLineEnd = "\r\r\n";
const std::string& kClosing = test_support::kClosingMessage;
const std::string& kWechselFirst = wechsel_dialogue::kFirstPrompt;
const std::string& kWechselSecond = wechsel_dialogue::kSecondPrompt;

std::string wechsel_sentences(const std::string& first, const std::string& second) {
    return wechsel_dialogue::results(first, second, kLineEnd);
}

// The program shows nothing more and keeps waiting for input.
void expect_waiting(PtySession& session) {
    // Silence alone could also mean that the program has ended, so the exit status is checked as
    // well.
    EXPECT_EQ(session.read_for(300ms), "");
    EXPECT_FALSE(session.exit_status().has_value());
}

// The closing pause holds until a fresh line is entered, and the run then ends with status 0.
void expect_pause_until_enter(PtySession& session) {
    expect_waiting(session);
    // Without Enter the terminal echoes these characters but keeps them in its line buffer, so
    // they must not end the pause.
    session.type("any");
    EXPECT_EQ(session.read_for(300ms), "any");
    EXPECT_FALSE(session.exit_status().has_value());
    session.type("\n");
    EXPECT_EQ(session.wait_for_exit(), 0);
}

TEST(WechselAtConsole, PromptsAreShownBeforeEachReadWaits) {
    PtySession session(WECHSEL_PATH);
    EXPECT_EQ(session.read_until(kWechselFirst), kWechselFirst);
    expect_waiting(session);
    session.type("3\n");
    // The echo of a typed newline is "\r\n" with one carriage return, unlike the line ends the
    // program writes.
    EXPECT_EQ(session.read_until(kWechselSecond), "3\r\n" + kWechselSecond);
    expect_waiting(session);
    session.type("8\n");
    EXPECT_EQ(session.read_until(kClosing), "8\r\n" + wechsel_sentences("3", "8"));
    expect_pause_until_enter(session);
}

TEST(WechselAtConsole, BothNumbersOnOneLineNeedNoSecondLine) {
    PtySession session(WECHSEL_PATH);
    session.read_until(kWechselFirst);
    session.type("3 8\n");
    // The 8 is already there when the second prompt appears, so its read does not wait and the
    // sentences follow the prompt directly.
    EXPECT_EQ(session.read_until(kClosing),
              "3 8\r\n" + kWechselSecond + wechsel_sentences("3", "8"));
    expect_pause_until_enter(session);
}

TEST(WechselAtConsole, TextAfterTheLastNumberDoesNotEndThePause) {
    PtySession session(WECHSEL_PATH);
    session.read_until(kWechselFirst);
    session.type("3\n");
    session.read_until(kWechselSecond);
    // The text behind the 8 is left over when the closing message appears; the pause must not take
    // it or its line end for the awaited Enter.
    session.type("8 und mehr\n");
    EXPECT_EQ(session.read_until(kClosing), "8 und mehr\r\n" + wechsel_sentences("3", "8"));
    expect_pause_until_enter(session);
}

TEST(WechselAtConsole, EmptyLineAtAPromptKeepsTheReadWaiting) {
    PtySession session(WECHSEL_PATH);
    session.read_until(kWechselFirst);
    session.type("\n");
    EXPECT_EQ(session.read_for(300ms), "\r\n");
    // A sign with no digit after it leaves the read waiting, just as the empty line does.
    session.type("-\n");
    EXPECT_EQ(session.read_for(300ms), "-\r\n");
    session.type("3\n");
    EXPECT_EQ(session.read_until(kWechselSecond), "3\r\n" + kWechselSecond);
}

TEST(WechselAtConsole, NoNumberRunsOnToThePauseWhichStillWaits) {
    PtySession session(WECHSEL_PATH);
    session.read_until(kWechselFirst);
    session.type("abc\n");
    // One unreadable entry settles both reads: the second prompt appears without a wait and both
    // numbers count as 0.
    EXPECT_EQ(session.read_until(kClosing),
              "abc\r\n" + kWechselSecond + wechsel_sentences("0", "0"));
    expect_pause_until_enter(session);
}

TEST(TeilungAtConsole, ShowsTheResultSentenceAndPauses) {
    const std::string& first = teilung_dialogue::kDividendPrompt;
    const std::string& second = teilung_dialogue::kDivisorPrompt;
    PtySession session(TEILUNG_PATH);
    EXPECT_EQ(session.read_until(first), first);
    session.type("17\n");
    EXPECT_EQ(session.read_until(second), "17\r\n" + second);
    session.type("5\n");
    // 17 = 3 * 5 + 2; the sentence takes the divisor first, then the dividend, the quotient and
    // the remainder.
    EXPECT_EQ(session.read_until(kClosing),
              "5\r\n" + teilung_dialogue::results(teilung_dialogue::sentence("5", "17", "3", "2"),
                                                  kLineEnd));
    expect_pause_until_enter(session);
}

TEST(RechteckAtConsole, ShowsTheMeasuresAndPausesRightBelowThem) {
    const std::string& first = rechteck_dialogue::kLengthPrompt;
    const std::string& second = rechteck_dialogue::kWidthPrompt;
    PtySession session(RECHTECK_PATH);
    EXPECT_EQ(session.read_until(first), first);
    session.type("3\n");
    EXPECT_EQ(session.read_until(second), "3\r\n" + second);
    session.type("4\n");
    // Sides 3 and 4 give the area 12, the perimeter 2 * (3 + 4) = 14 and the diagonal 5, the root
    // of 9 + 16.
    EXPECT_EQ(session.read_until(kClosing),
              "4\r\n" + rechteck_dialogue::results("12", "14", "5", kLineEnd));
    expect_pause_until_enter(session);
}

// Ctrl-D and Ctrl-V Ctrl-Z as a person types them at a Linux terminal.
const std::string kControlD = "\x04";
const std::string kByteTwentySix = "\x16\x1a";  // Ctrl-V, then Ctrl-Z, which it takes literally

TEST(WechselAtConsole, ControlDAtAPromptRunsOnWithZerosAndThePauseWaitsForASecond) {
    PtySession session(WECHSEL_PATH);
    session.read_until(kWechselFirst);
    session.type(kControlD);
    // Ctrl-D on an empty line makes the waiting read return no bytes, which counts as the end of
    // input for both numbers. It leaves no echo, so the second prompt comes first here. At a
    // terminal that end does not last: the pause reads again and needs a Ctrl-D of its own.
    EXPECT_EQ(session.read_until(kClosing), kWechselSecond + wechsel_sentences("0", "0"));
    expect_waiting(session);
    session.type(kControlD);
    EXPECT_EQ(session.wait_for_exit(), 0);
}

TEST(WechselAtConsole, ControlDAtTheSecondPromptLeavesItZeroAndThePauseEndsWithEnter) {
    PtySession session(WECHSEL_PATH);
    session.read_until(kWechselFirst);
    session.type("3\n");
    session.read_until(kWechselSecond);
    session.type(kControlD);
    EXPECT_EQ(session.read_until(kClosing), wechsel_sentences("3", "0"));
    expect_pause_until_enter(session);
}

TEST(WechselAtConsole, ControlDAfterDigitsHandsThemOverAndTheNumberGoesOn) {
    PtySession session(WECHSEL_PATH);
    session.read_until(kWechselFirst);
    // With characters already in the line, Ctrl-D hands them over without a line end. The program
    // gets "3", not an empty read, so this is no end of input and the 8 typed next makes 38.
    session.type("3" + kControlD);
    EXPECT_EQ(session.read_for(300ms), "3");
    EXPECT_FALSE(session.exit_status().has_value());
    session.type("8\n");
    EXPECT_EQ(session.read_until(kWechselSecond), "8\r\n" + kWechselSecond);
    session.type("5\n");
    EXPECT_EQ(session.read_until(kClosing), "5\r\n" + wechsel_sentences("38", "5"));
}

TEST(WechselAtConsole, ByteTwentySixEndsTheInputAndThePauseAtOnce) {
    PtySession session(WECHSEL_PATH);
    session.read_until(kWechselFirst);
    session.type("3" + kByteTwentySix + "\n");
    const std::string shown = session.read_until(kClosing);
    // Only the end is compared, because the echo before it holds a control character in the
    // terminal's own notation. No key is typed after this: byte 26, unlike Ctrl-D, ends the pause
    // too.
    EXPECT_TRUE(shown.ends_with(kWechselSecond + wechsel_sentences("3", "0"))) << shown;
    EXPECT_EQ(session.wait_for_exit(), 0);
}

TEST(TeilungAtConsole, ControlDForTheDivisorIsNamedAsNoNumberRead) {
    const std::string& first = teilung_dialogue::kDividendPrompt;
    const std::string& second = teilung_dialogue::kDivisorPrompt;
    PtySession session(TEILUNG_PATH);
    session.read_until(first);
    session.type("17\n");
    session.read_until(second);
    session.type(kControlD);
    // Ctrl-D echoes nothing, so the first line end is the program's own.
    EXPECT_EQ(session.read_until(kClosing),
              kLineEnd + std::string{test_support::texts::teilung::noDivisorRead} + kLineEnd +
                  kLineEnd + kClosing);
    expect_waiting(session);
    session.type(kControlD);
    // Status 1, because no divisor was read; the completed division above ends with 0.
    EXPECT_EQ(session.wait_for_exit(), 1);
}

// Ctrl-C ends the program even when whoever starts the tests ignores the interrupt, as a shell
// does for a job started in the background: the program begins with the default action.
TEST(WechselAtConsole, ControlCEndsTheProgramWhateverTheStarterIgnores) {
    // An ignored signal stays ignored in a program started from here, which sets up the case. The
    // old handling returns once the session exists, so the test process itself ignores the
    // interrupt only briefly.
    const auto previous = std::signal(SIGINT, SIG_IGN);
    PtySession session(WECHSEL_PATH);
    std::signal(SIGINT, previous);
    session.read_until(kWechselFirst);
    // The terminal turns byte 3 into an interrupt for the program instead of passing it on as
    // input.
    session.type("\x03");
    EXPECT_EQ(session.wait_for_exit(), -1);
}

}  // namespace
}  // namespace console
