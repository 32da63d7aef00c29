#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "io/byte_source.hpp"

namespace console::fuzzing {

// Delivers fuzz input over reads whose sizes the input itself chooses: the first byte seeds the
// sizes, and a size of 0 is a read that yields no bytes. Keeps the text that the input channel
// makes of what it delivered (carriage returns dropped, nothing from byte 26 on), so a check can
// tell exactly what a reader has taken.
class ChunkedSource final : public ByteSource {
  public:
    ChunkedSource(const std::uint8_t* data, std::size_t size)
        : state_(size > 0 ? data[0] : 0U),
          rest_(std::span(data, size).subspan(std::min<std::size_t>(size, 1))) {}

    long read(char* buffer, std::size_t capacity) override {
        ++reads_;
        state_ = state_ * 1103515245U + 12345U;
        const std::size_t wanted = (state_ >> 16U) % 600U;
        const std::size_t count = std::min({wanted, capacity, rest_.size()});
        std::memcpy(buffer, rest_.data(), count);
        record(rest_.first(count));
        rest_ = rest_.subspan(count);
        return static_cast<long>(count);
    }

    [[nodiscard]] std::size_t reads() const { return reads_; }
    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] bool exhausted() const { return rest_.empty(); }

  private:
    void record(std::span<const std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes) {
            if (ended_) {
                return;
            }
            ended_ = byte == 26;
            if (!ended_ && byte != '\r') {
                text_ += static_cast<char>(byte);
            }
        }
    }

    std::uint32_t state_;
    std::span<const std::uint8_t> rest_;
    std::string text_;
    std::size_t reads_ = 0;
    bool ended_ = false;
};

}  // namespace console::fuzzing
