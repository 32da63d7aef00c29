/*
 * Filters each read in place, dropping carriage returns and ending the input for good at byte 26.
 */
#include "input_channel.hpp"

namespace console {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = 26;
}  // namespace

std::optional<std::size_t> InputChannel::read_text(std::span<char, kReadSize> buffer) {
    if (ended_for_good_) {
        return std::nullopt;
    }
    const long count = source_.read(buffer.data(), buffer.size());
    // Leaves the flag unset, so a later call reads the source again.
    if (count <= 0) {
        return std::nullopt;
    }
    std::size_t kept = 0;
    for (const char byte : buffer.first(static_cast<std::size_t>(count))) {
        if (byte == kEndOfText) {
            ended_for_good_ = true;
            break;
        }
        if (byte != kCarriageReturn) {
            buffer[kept++] = byte;
        }
    }
    // Text ahead of byte 26 is still returned; the next call reports the end.
    if (kept == 0 && ended_for_good_) {
        return std::nullopt;
    }
    return kept;
}

}  // namespace console
