#pragma once

#include <cstdint>
#include <string_view>

#include "io/characters.hpp"
#include "io/text_reader.hpp"

namespace console {

// The reader that serves every number read: good until a read fails or meets the end of input,
// stopped for the rest of the run after that.
class NumberReader {
  public:
    // Digits that one read may take, the digits of a decimal number's exponent included.
    static constexpr std::uint64_t kDigitLimit = 5132;

    explicit NumberReader(InputChannel& channel) : text_(channel) {}

    // How a read begins: skipped when the reader is stopped, otherwise with the sign it took.
    // A small enumeration, not an optional sign: it stays in one register on the hot path.
    enum class Start : unsigned char { skipped, positive, negative };

    // The steps every number read begins with: skipped when stopped, then white space, one
    // optional sign and the white space after it.
    Start begin() {
        if (stopped_) {
            return Start::skipped;
        }
        text_.forget_end();
        skip_white_space();
        const int sign = peek();
        if (sign != '-' && sign != '+') {
            return Start::positive;
        }
        take();
        skip_white_space();
        return sign == '-' ? Start::negative : Start::positive;
    }

    // The next character, not taken; kEnd once the end of input is met in this read.
    int peek() { return text_.peek(); }
    void take() { text_.take(); }
    template <typename Consumer>
    std::uint64_t take_digits(Consumer consume) {
        return text_.take_while([](int character) { return is_digit(character); }, consume);
    }

    // Ends a read: a failure, or the end of input met anywhere in it, stops the reader.
    // Returns `succeeded`, so that the caller stores the value only then.
    bool finish(bool succeeded) {
        if (!succeeded || text_.met_end()) {
            stopped_ = true;
        }
        return succeeded;
    }

    [[nodiscard]] bool stopped() const { return stopped_; }
    [[nodiscard]] std::string_view unread() const { return text_.unread(); }

  private:
    // Between entries white space is mostly a line end or a blank, passed here; longer runs go
    // to the reader's word-at-a-time skip.
    void skip_white_space() {
        if (is_white_space(peek())) {
            take();
            if (is_white_space(peek())) {
                text_.skip_white_space();
            }
        }
    }

    TextReader text_;
    bool stopped_ = false;
};

}  // namespace console
