#pragma once

#include <cstddef>
#include <string_view>

#include "chunked_source.hpp"
#include "numbers/number_reader.hpp"
#include "require.hpp"

namespace console::fuzzing {

// The text that each read of a number reader took: what the source delivered since the last
// read, less what stays in the reader's buffer.
class TakenText {
  public:
    explicit TakenText(const ChunkedSource& source) : source_(source) {}

    std::string_view since_last(const NumberReader& reader) {
        const std::string_view text = source_.text();
        require(text.ends_with(reader.unread()), "the buffer holds the untaken rest");
        const std::size_t next = text.size() - reader.unread().size();
        const std::string_view taken = text.substr(position_, next - position_);
        position_ = next;
        return taken;
    }

  private:
    const ChunkedSource& source_;
    std::size_t position_ = 0;
};

}  // namespace console::fuzzing
