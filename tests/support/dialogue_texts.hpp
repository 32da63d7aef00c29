// What the three programs write, built from their texts in dialogue_texts.json (as constants of
// the generated dialogue_texts_data.hpp): the prompts, the result lines and the closing pause. The
// programs write every newline as "\r\n"; a terminal shows that as "\r\r\n", so the builders take
// the line end as seen.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "dialogue_texts_data.hpp"

namespace test_support {

// A line end as the programs write it.
inline const std::string kLineEnd{texts::kLineEnd};

// The closing message alone, as it stands on the screen while the pause waits.
inline const std::string kClosingMessage{texts::kClosing};

// Everything the closing pause writes: its own line end, then the closing message.
inline std::string closing_pause(const std::string& line_end = kLineEnd) {
    return line_end + kClosingMessage;
}

// A text with each {name} in it replaced by the value given for that name.
inline std::string fill(std::string_view text,
                        std::initializer_list<std::pair<std::string_view, std::string>> values) {
    std::string result{text};
    for (const auto& [name, value] : values) {
        std::string placeholder{"{"};
        placeholder.append(name).append("}");
        for (auto at = result.find(placeholder); at != std::string::npos;
             at = result.find(placeholder, at + value.size())) {
            result.replace(at, placeholder.size(), value);
        }
    }
    return result;
}

// The result lines, each after a line end, filled from values, then the closing pause.
template <typename Lines>
std::string result_lines(const Lines& lines,
                         std::initializer_list<std::pair<std::string_view, std::string>> values,
                         const std::string& line_end) {
    std::string result;
    for (const auto line : lines) {
        result += line_end + fill(line, values);
    }
    return result + closing_pause(line_end);
}

template <typename Prompts>
std::string joined(const Prompts& prompts) {
    std::string result;
    for (const auto prompt : prompts) {
        result += prompt;
    }
    return result;
}

namespace rechteck_dialogue {

inline const std::string kLengthPrompt{texts::rechteck::prompts[0]};
inline const std::string kWidthPrompt{texts::rechteck::prompts[1]};
inline const std::string kPrompts = joined(texts::rechteck::prompts);
// The math error report on standard error, for an infinite side.
inline const std::string kOverflowReport =
    kLineEnd + std::string{texts::rechteck::overflowReport} + kLineEnd;

// The result text after the prompts, then the closing pause right below the diagonal.
inline std::string results(const std::string& area, const std::string& perimeter,
                           const std::string& diagonal, const std::string& line_end = kLineEnd) {
    return result_lines(texts::rechteck::results,
                        {{"area", area}, {"perimeter", perimeter}, {"diagonal", diagonal}},
                        line_end);
}

// Standard output of a whole run.
inline std::string output(const std::string& area, const std::string& perimeter,
                          const std::string& diagonal) {
    return kPrompts + results(area, perimeter, diagonal);
}

}  // namespace rechteck_dialogue

namespace teilung_dialogue {

inline const std::string kDividendPrompt{texts::teilung::prompts[0]};
inline const std::string kDivisorPrompt{texts::teilung::prompts[1]};
inline const std::string kPrompts = joined(texts::teilung::prompts);

inline std::string sentence(const std::string& divisor, const std::string& dividend,
                            const std::string& quotient, const std::string& remainder) {
    return fill(texts::teilung::sentence, {{"divisor", divisor},
                                           {"dividend", dividend},
                                           {"quotient", quotient},
                                           {"remainder", remainder}});
}

// The result sentence on a line of its own after the prompts, then the closing pause.
inline std::string results(const std::string& sentence, const std::string& line_end = kLineEnd) {
    return result_lines(texts::teilung::results, {{"sentence", sentence}}, line_end);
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
inline std::string refusal_report(std::string_view report) {
    return kLineEnd + std::string{report} + kLineEnd;
}

}  // namespace teilung_dialogue

namespace wechsel_dialogue {

inline const std::string kFirstPrompt{texts::wechsel::prompts[0]};
inline const std::string kSecondPrompt{texts::wechsel::prompts[1]};
inline const std::string kPrompts = joined(texts::wechsel::prompts);

// Both sentences after the prompts, the numbers as entered and then swapped, and the pause.
inline std::string results(const std::string& first, const std::string& second,
                           const std::string& line_end = kLineEnd) {
    return result_lines(texts::wechsel::results, {{"first", first}, {"second", second}}, line_end);
}

// Standard output of a whole run.
inline std::string output(const std::string& first, const std::string& second) {
    return kPrompts + results(first, second);
}

}  // namespace wechsel_dialogue

}  // namespace test_support
