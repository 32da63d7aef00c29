/*
 * Feeds chunked fuzz input to a number reader for up to six decimal reads. The text each read took
 * is walked through the expected grammar, and a successful value is compared with what strtod
 * makes of that text without its white space. A reader that has stopped is read once more to show
 * that it takes nothing.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "chunked_source.hpp"
#include "io/characters.hpp"
#include "numbers/decimal_reading.hpp"
#include "numbers/number_reader.hpp"
#include "require.hpp"
#include "single_steps.hpp"
#include "taken_text.hpp"

namespace {

using console::fuzzing::require;

using console::is_digit;
using console::is_white_space;

// Walks a text once from front to back. What take_if accepts is collected in compact_, while
// skipped white space is left out, so "- 5" compacts to "-5".
class Scan {
  public:
    explicit Scan(std::string_view text) : text_(text) {}
    bool take_if(bool (*matches)(int)) {
        if (at_ < text_.size() && matches(text_[at_])) {
            compact_ += text_[at_++];
            return true;
        }
        return false;
    }
    void skip_spaces() {
        while (at_ < text_.size() && is_white_space(text_[at_])) {
            ++at_;
        }
    }
    std::size_t digits() {
        std::size_t count = 0;
        while (take_if(is_digit)) {
            ++count;
        }
        return count;
    }
    [[nodiscard]] bool done() const { return at_ == text_.size(); }
    [[nodiscard]] const std::string& compact() const { return compact_; }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::string compact_;
};

// Checks the taken text against the grammar and returns it without white space, in the form
// the C library reads; empty when the read failed.
std::string check_grammar(std::string_view taken, bool succeeded) {
    Scan scan(taken);
    scan.skip_spaces();
    if (scan.take_if([](int c) { return c == '-' || c == '+'; })) {
        scan.skip_spaces();
    }
    std::size_t digits = scan.digits();
    if (scan.take_if([](int c) { return c == '.'; })) {
        digits += scan.digits();
    }
    // An exponent may follow only when the mantissa has a digit: after "." alone an e stays
    // unscanned and done() is false.
    if (digits > 0 && scan.take_if([](int c) { return c == 'e' || c == 'E'; })) {
        scan.take_if([](int c) { return c == '-' || c == '+'; });
        const std::size_t exponent_digits = scan.digits();
        // A failed read may have ended right after the e or its sign, so missing digits count only
        // against a successful one.
        require(exponent_digits > 0 || !succeeded, "an exponent has digits");
        digits += exponent_digits;
    }
    require(scan.done(), "only the text of a decimal number is taken");
    require(!succeeded || (digits > 0 && digits <= 5132), "a number has 1 to 5132 digits");
    return succeeded ? scan.compact() : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    console::fuzzing::ChunkedSource source(data, size);
    console::InputChannel channel(source);
    console::NumberReader reader(channel);
    console::fuzzing::TakenText taken(source);
    for (int read = 0; read < 6 && !reader.stopped(); ++read) {
        // NaN marks a read that stored nothing, since the grammar has no text for a NaN.
        float value = std::numeric_limits<float>::quiet_NaN();
        read_decimal_number(reader, value);
        const bool succeeded = !std::isnan(value);
        // Asked for after a failed read too, or the next read would be charged with this one's
        // text.
        const std::string entry = check_grammar(taken.since_last(reader), succeeded);
        if (succeeded) {
            const double exact = std::strtod(entry.c_str(), nullptr);
            require(console::fuzzing::single_steps(value, static_cast<float>(exact)) <= 1,
                    "the value is within one step of the correctly rounded one");
        }
    }
    if (reader.stopped()) {
        const std::size_t reads = source.reads();
        // Not NaN here, because NaN equals nothing and could not show the variable unchanged.
        float skipped = 1.0F;
        read_decimal_number(reader, skipped);
        require(skipped == 1.0F && source.reads() == reads, "a stopped reader takes nothing");
    }
    return 0;
}
