/*
 * Lets a number reader make six whole-number reads from chunked fuzz input and recomputes each
 * stored value from the text the read took. A read that stores nothing must leave its variable
 * alone, yet its text must still fit the grammar. Once the reader has stopped, further reads must
 * neither fetch input nor store.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chunked_source.hpp"
#include "io/characters.hpp"
#include "numbers/number_reader.hpp"
#include "numbers/whole_number.hpp"
#include "require.hpp"
#include "taken_text.hpp"

namespace {

using console::fuzzing::require;

using console::is_digit;
using console::is_white_space;

// The value that the taken text stands for, checked against the grammar: white space, an
// optional sign and the white space after it, then digits and nothing else.
void check_taken(std::string_view taken, bool succeeded, std::int32_t value) {
    std::size_t at = 0;
    while (at < taken.size() && is_white_space(taken[at])) {
        ++at;
    }
    const bool negative = at < taken.size() && taken[at] == '-';
    if (at < taken.size() && (taken[at] == '-' || taken[at] == '+')) {
        ++at;
        while (at < taken.size() && is_white_space(taken[at])) {
            ++at;
        }
    }
    const std::string_view digits = taken.substr(at);
    for (const char c : digits) {
        require(is_digit(c), "only white space, a sign and digits are taken");
    }
    if (!succeeded) {
        return;
    }
    require(!digits.empty() && digits.size() <= 5132, "a number has 1 to 5132 digits");
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        magnitude = magnitude * 10 + (c - '0');
        // Checked at each digit, so the magnitude stays far from overflowing 64 bits even over
        // 5132 digits. The bound is that of -2147483648; a positive 2147483648 gets past it and
        // fails the comparison below.
        require(magnitude <= 2147483648, "the magnitude of a number read fits");
    }
    require((negative ? -magnitude : magnitude) == value, "the value is that of the digits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    console::fuzzing::ChunkedSource source(data, size);
    console::InputChannel channel(source);
    console::NumberReader reader(channel);
    console::fuzzing::TakenText taken(source);
    for (int read = 0; read < 6; ++read) {
        // Noted before the read: should this read stop the reader, its text still has to be
        // checked.
        const bool was_stopped = reader.stopped();
        const std::size_t reads_before = source.reads();
        // A recognisable starting value, so that a write by a read that reports nothing stored
        // shows up.
        std::int32_t value = 0x5a5a5a5a;
        const bool stored = read_whole_number(reader, value);
        require(stored || value == 0x5a5a5a5a, "a read that stores nothing leaves its variable");
        if (was_stopped) {
            require(reader.stopped(), "a stopped reader stays stopped");
            require(source.reads() == reads_before, "a stopped reader takes no input");
            require(!stored, "a skipped read stores nothing");
            continue;
        }
        check_taken(taken.since_last(reader), stored, value);
    }
    return 0;
}
