#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "input_channel.hpp"

namespace console {

// A reader of the input channel with a buffer of its own, looking one character ahead.
class TextReader {
  public:
    static constexpr int kEnd = -1;

    explicit TextReader(InputChannel& channel) : channel_(channel) {}

    // The next character, not taken; kEnd when a read meets the end of input. Once it has met
    // the end, it keeps returning kEnd without reading until forget_end(): asking again could
    // block at a console.
    int peek() { return begin_ != end_ ? static_cast<unsigned char>(buffer_[begin_]) : refill(); }
    [[nodiscard]] bool met_end() const { return met_end_; }
    void forget_end() { met_end_ = false; }
    // Takes the character that peek() returned.
    void take() { ++begin_; }
    // Takes characters as long as `matches` holds for them, handing each to `consume`, and
    // reads on as needed.
    template <typename Predicate, typename Consumer>
    void take_while(Predicate matches, Consumer consume) {
        do {
            const char* at = buffer_.data() + begin_;
            const char* const last = buffer_.data() + end_;
            for (; at != last && matches(static_cast<unsigned char>(*at)); ++at) {
                consume(static_cast<unsigned char>(*at));
            }
            begin_ = static_cast<std::size_t>(at - buffer_.data());
        } while (begin_ == end_ && refill() != kEnd);
    }
    // Takes white space, reading on as needed.
    void skip_white_space();
    // What the buffer holds and nothing has taken yet.
    [[nodiscard]] std::string_view unread() const {
        return {buffer_.data() + begin_, end_ - begin_};
    }

  private:
    // Reads until the buffer holds text; then peeks like peek().
    int refill();

    InputChannel& channel_;
    std::array<char, kReadSize> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool met_end_ = false;
};

}  // namespace console
