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
        capacities_.push_back(capacity);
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

    std::size_t reads_made() const { return capacities_.size(); }
    // How many bytes each read asked for, in order.
    const std::vector<std::size_t>& capacities() const { return capacities_; }
    std::size_t largest_capacity() const {
        return capacities_.empty() ? 0 : *std::max_element(capacities_.begin(), capacities_.end());
    }
    std::size_t reads_left() const { return reads_.size(); }

  private:
    std::deque<Read> reads_;
    std::vector<std::size_t> capacities_;
};

}  // namespace test_support
