// What the three programs write, written out from the rules of their dialogues: the prompts, the
// result texts and the closing pause. The programs write every newline as "\r\n"; a terminal
// shows that as "\r\r\n", so the builders take the line end as seen.
#pragma once

#include <string>

namespace test_support {

// A line end as the programs write it.
inline const std::string kLineEnd = "\r\n";

// The closing message alone, as it stands on the screen while the pause waits.
inline const std::string kClosingMessage = "Um weiterzumachen, press any key...";

// Everything the closing pause writes: its own line end, then the closing message.
inline std::string closing_pause(const std::string& line_end = kLineEnd) {
    return line_end + kClosingMessage;
}

namespace rechteck_dialogue {

inline const std::string kLengthPrompt = "Eingabe der Laenge des Rechtecks:\t";
inline const std::string kWidthPrompt = "Eingabe der Breite des Rechtecks:\t";
inline const std::string kPrompts = kLengthPrompt + kWidthPrompt;
// The math error report on standard error, for an infinite side.
inline const std::string kOverflowReport = "\r\npow: OVERFLOW error\r\n";

// The result text after the prompts, then the closing pause right below the diagonal.
inline std::string results(const std::string& area, const std::string& perimeter,
                           const std::string& diagonal, const std::string& line_end = kLineEnd) {
    return line_end + line_end + "Flaeche = " + area + ", Umfang = " + perimeter + line_end +
           "und die Diagonale = " + diagonal + closing_pause(line_end);
}

// Standard output of a whole run.
inline std::string output(const std::string& area, const std::string& perimeter,
                          const std::string& diagonal) {
    return kPrompts + results(area, perimeter, diagonal);
}

}  // namespace rechteck_dialogue

namespace teilung_dialogue {

inline const std::string kDividendPrompt = "Eingabe einer natuerlichen Zahl:\t\t";
inline const std::string kDivisorPrompt = "Eingabe einer weiteren natuerlichen Zahl:\t";
inline const std::string kPrompts = kDividendPrompt + kDivisorPrompt;

inline std::string sentence(const std::string& divisor, const std::string& dividend,
                            const std::string& quotient, const std::string& remainder) {
    return divisor + " ist in " + dividend + " " + quotient +
           "-mal enthalten. Der Rest der Division betraegt: " + remainder;
}

// The result sentence on a line of its own after the prompts, then the closing pause.
inline std::string results(const std::string& sentence, const std::string& line_end = kLineEnd) {
    return line_end + sentence + line_end + closing_pause(line_end);
}

// Standard output of a whole run with a result sentence.
inline std::string output(const std::string& sentence) {
    return kPrompts + results(sentence);
}

// Standard output of a run refused for want of a whole-number result: no sentence.
inline std::string refusal_output() {
    return kPrompts + closing_pause();
}

// Standard error of such a run.
inline std::string refusal_report(const std::string& message) {
    return kLineEnd + "teilung: " + message + kLineEnd;
}

}  // namespace teilung_dialogue

namespace wechsel_dialogue {

inline const std::string kFirstPrompt = "Eingabe der 1. Zahl:\t";
inline const std::string kSecondPrompt = "Eingabe der 2. Zahl:\t";
inline const std::string kPrompts = kFirstPrompt + kSecondPrompt;

// Both sentences after the prompts, the numbers as entered and then swapped, and the pause.
inline std::string results(const std::string& first, const std::string& second,
                           const std::string& line_end = kLineEnd) {
    return line_end + "Die 1. Zahl lautet " + first + ", die zweite Zahl lautet " + second +
           line_end + line_end + "Die 1. Zahl lautet nun " + second + ", die zweite Zahl lautet " +
           first + line_end + closing_pause(line_end);
}

// Standard output of a whole run.
inline std::string output(const std::string& first, const std::string& second) {
    return kPrompts + results(first, second);
}

}  // namespace wechsel_dialogue

}  // namespace test_support
