#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/input_channel.hpp"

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
    // reads on as needed. Returns how many it took. `matches` must not hold for the NUL
    // character, which stands after the text as the loop's end mark.
    template <typename Predicate, typename Consumer>
    std::uint64_t take_while(Predicate matches, Consumer consume) {
        assert(!matches(0));
        std::uint64_t taken = 0;
        do {
            assert(buffer_[end_] == '\0');
            const char* const first = buffer_.data() + begin_;
            const char* at = first;
            for (; matches(static_cast<unsigned char>(*at)); ++at) {
                consume(static_cast<unsigned char>(*at));
            }
            taken += static_cast<std::uint64_t>(at - first);
            begin_ += static_cast<std::size_t>(at - first);
        } while (begin_ == end_ && refill() != kEnd);
        return taken;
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
    // The text of the last read, and a NUL after it.
    std::array<char, kReadSize + 1> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool met_end_ = false;
};

}  // namespace console
