#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "io/byte_source.hpp"

namespace test_support {

// A byte source that plays back a script of reads: each entry is what one read delivers, an
// empty entry a read that yields no bytes, and nothing a read that fails. An entry longer than
// the reader asks for is delivered over several reads. Once the script is used up, every read
// yields no bytes.
class ScriptedSource final : public console::ByteSource {
  public:
    using Read = std::optional<std::string>;

    explicit ScriptedSource(std::vector<Read> reads = {}) : reads_(reads.begin(), reads.end()) {}

    long read(char* buffer, std::size_t capacity) override {
        ++reads_made_;
        largest_capacity_ = std::max(largest_capacity_, capacity);
        if (reads_.empty()) {
            return 0;
        }
        Read next = std::move(reads_.front());
        reads_.pop_front();
        if (!next) {
            return -1;
        }
        if (next->size() > capacity) {
            reads_.emplace_front(next->substr(capacity));
            next->resize(capacity);
        }
        std::memcpy(buffer, next->data(), next->size());
        return static_cast<long>(next->size());
    }

    std::size_t reads_made() const { return reads_made_; }
    std::size_t largest_capacity() const { return largest_capacity_; }
    std::size_t reads_left() const { return reads_.size(); }

  private:
    std::deque<Read> reads_;
    std::size_t reads_made_ = 0;
    std::size_t largest_capacity_ = 0;
};

}  // namespace test_support
