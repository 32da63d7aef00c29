#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "io/byte_source.hpp"

namespace console {

// At most this many bytes are taken from standard input by one read.
inline constexpr std::size_t kReadSize = 512;

// Standard input as a text stream, shared by both readers. Carriage returns are dropped, and
// byte 26 ends the input for good: for the reader that meets it and for every later read.
class InputChannel {
  public:
    explicit InputChannel(ByteSource& source) : source_(source) {}

    // Makes one read into `buffer` and returns the count of text bytes kept, which may be 0
    // when every byte was dropped. Nothing means the end of input for this read.
    std::optional<std::size_t> read_text(std::span<char, kReadSize> buffer);

    [[nodiscard]] bool ended_for_good() const { return ended_for_good_; }

  private:
    ByteSource& source_;
    bool ended_for_good_ = false;
};

}  // namespace console
