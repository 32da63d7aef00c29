/*
 * Checks that the example in each listed manual page is the dialogue its program shows at a
 * terminal. The example's lines come from the page source; the test types the entries found in the
 * first two and compares the whole dialogue up to the closing message. Both sides are first
 * brought to one form: the page loses its roff escapes, the output its tabs and carriage returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/dialogue_texts.hpp"
#include "support/pty_session.hpp"

namespace console {
namespace {

using namespace std::chrono_literals;
using test_support::PtySession;

const std::string& kClosing = test_support::kClosingMessage;

// The lines of a page's first example (.EX to .EE) as the reader sees them.
std::vector<std::string> example_lines(const std::string& page_path) {
    // A page that cannot be opened gives no lines, and the size check in the test then fails.
    std::ifstream page(page_path);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(page, line);) {
        if (line == ".EX" || line == ".EE") {
            if (inside) {
                break;
            }
            inside = true;
            continue;
        }
        if (!inside) {
            continue;
        }
        // The longer escape goes first: removing single backslashes before it would leave its "&"
        // in the text. After both passes "\-" reads "-".
        for (const std::string escape : {"\\&", "\\"}) {
            for (auto at = line.find(escape); at != std::string::npos; at = line.find(escape)) {
                line.erase(at, escape.size());
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// What the terminal shows, with its tab stops every eight columns and no carriage returns.
std::string console_view(const std::string& shown) {
    std::string view;
    std::size_t column = 0;
    for (const char character : shown) {
        if (character == '\r') {
            continue;
        }
        if (character == '\t') {
            // Fills up to the next multiple of eight: one space at column 7, eight at column 8.
            view.append(8 - column % 8, ' ');
            column += 8 - column % 8;
            continue;
        }
        view += character;
        column = character == '\n' ? 0 : column + 1;
    }
    return view;
}

struct PageCase {
    std::string name;
    std::string page;  // below the folder of the manual pages
    std::string program;
};

class ManualPageExampleTest : public ::testing::TestWithParam<PageCase> {};

// The example's first two lines are the prompts, each followed by the entry typed there.
TEST_P(ManualPageExampleTest, IsTheDialogueTheConsoleShows) {
    const std::vector<std::string> example =
        example_lines(std::string(MANUAL_PAGES_DIR) + "/" + GetParam().page);
    ASSERT_GT(example.size(), 2U);
    PtySession session(GetParam().program);
    std::string shown;
    for (std::size_t prompt = 0; prompt < 2; ++prompt) {
        const std::string& line = example[prompt];
        // The entry is what follows the last space: "Number: 17" splits into the prompt "Number: "
        // and the entry "17". Without a space the whole line would be the entry, as npos + 1 is 0.
        const std::string entry = line.substr(line.find_last_of(' ') + 1);
        const std::string prompt_view = line.substr(0, line.size() - entry.size());
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Compares the converted view, since the page has spaces where the program may send a tab.
        // After ten seconds the entry is typed anyway, and a wrong prompt shows up in the final
        // comparison.
        while (!console_view(shown).ends_with(prompt_view) &&
               std::chrono::steady_clock::now() < deadline) {
            shown += session.read_for(20ms);
        }
        session.type(entry + "\n");
    }
    shown += session.read_until(kClosing);
    std::string expected;
    for (const std::string& line : example) {
        // Newlines go between the lines only, because the output read ends with the closing
        // message.
        expected += (expected.empty() ? "" : "\n") + line;
    }
    EXPECT_EQ(console_view(shown), expected);
    session.type("\n");
    EXPECT_EQ(session.wait_for_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, ManualPageExampleTest,
                         ::testing::Values(PageCase{"Rechteck", "rechteck.1", RECHTECK_PATH},
                                           PageCase{"Teilung", "teilung.1", TEILUNG_PATH},
                                           PageCase{"Wechsel", "wechsel.1", WECHSEL_PATH},
                                           PageCase{"RechteckGerman", "de/rechteck.1",
                                                    RECHTECK_PATH},
                                           PageCase{"TeilungGerman", "de/teilung.1", TEILUNG_PATH},
                                           PageCase{"WechselGerman", "de/wechsel.1", WECHSEL_PATH}),
                         test_support::CaseName{});

}  // namespace
}  // namespace console
