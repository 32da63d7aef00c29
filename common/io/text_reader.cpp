#include "io/text_reader.hpp"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "io/characters.hpp"

namespace console {

namespace {

// Passes whole words of spaces at once: long runs of white space are mostly spaces.
const char* past_words_of_spaces(const char* at, const char* last) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020;
    std::uint64_t word = 0;
    while (last - at >= static_cast<std::ptrdiff_t>(sizeof word)) {
        std::memcpy(&word, at, sizeof word);
        if (word != kSpaces) {
            break;
        }
        at += sizeof word;
    }
    return at;
}

static_assert(!is_white_space('\0'), "the end mark ends a run of white space");

}  // namespace

void TextReader::skip_white_space() {
    do {
        assert(buffer_[end_] == '\0');
        const char* at = past_words_of_spaces(buffer_.data() + begin_, buffer_.data() + end_);
        while (is_white_space(*at)) {
            ++at;
        }
        begin_ = static_cast<std::size_t>(at - buffer_.data());
    } while (begin_ == end_ && refill() != kEnd);
}

int TextReader::refill() {
    while (begin_ == end_) {
        const auto kept =
            met_end_ ? std::nullopt : channel_.read_text(std::span(buffer_).first<kReadSize>());
        // A read writes into the buffer even when it keeps nothing, so the end mark is set anew.
        begin_ = 0;
        end_ = kept.value_or(0);
        buffer_[end_] = '\0';
        if (!kept) {
            met_end_ = true;
            return kEnd;
        }
    }
    return static_cast<unsigned char>(buffer_[begin_]);
}

}  // namespace console
