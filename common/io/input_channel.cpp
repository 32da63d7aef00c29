#include "io/input_channel.hpp"

#include <algorithm>
#include <cstring>

namespace console {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = 26;

// Moves the text left over the carriage returns; returns its new size. Most reads hold none,
// so they are looked for first with the library's fast search.
std::size_t without_carriage_returns(std::span<char> text) {
    if (std::memchr(text.data(), kCarriageReturn, text.size()) == nullptr) {
        return text.size();
    }
    return static_cast<std::size_t>(std::remove(text.begin(), text.end(), kCarriageReturn) -
                                    text.begin());
}
}  // namespace

std::optional<std::size_t> InputChannel::read_text(std::span<char, kReadSize> buffer) {
    if (ended_for_good_) {
        return std::nullopt;
    }
    const long count = source_.read(buffer.data(), buffer.size());
    if (count <= 0) {
        return std::nullopt;
    }
    std::span<char> text = buffer.first(static_cast<std::size_t>(count));
    if (const void* end = std::memchr(text.data(), kEndOfText, text.size())) {
        ended_for_good_ = true;
        text = text.first(static_cast<std::size_t>(static_cast<const char*>(end) - text.data()));
    }
    const std::size_t kept = without_carriage_returns(text);
    if (kept == 0 && ended_for_good_) {
        return std::nullopt;
    }
    return kept;
}

}  // namespace console
