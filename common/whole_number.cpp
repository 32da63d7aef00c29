#include "whole_number.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace console {

namespace {

// The largest magnitude a whole number can take, that of the smallest value.
constexpr std::uint64_t kMagnitudeLimit = std::uint64_t{1} << 31U;

// Beyond every magnitude that fits, and small enough that ten times it fits in 64 bits.
constexpr std::uint64_t kSaturation = std::uint64_t{1} << 32U;

struct Digits {
    std::uint64_t count = 0;
    // Saturates above the limit, so any length of input fits.
    std::uint64_t magnitude = 0;
};

Digits take_digits(NumberReader& reader) {
    Digits digits;
    digits.count = reader.take_digits([&digits](int character) {
        digits.magnitude = std::min(digits.magnitude, kSaturation) * 10 +
                           static_cast<std::uint64_t>(character - '0');
    });
    return digits;
}

std::optional<std::int32_t> whole_value(const Digits& digits, bool negative) {
    const std::uint64_t limit = negative ? kMagnitudeLimit : kMagnitudeLimit - 1;
    if (digits.count == 0 || digits.count > NumberReader::kDigitLimit || digits.magnitude > limit) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<std::int64_t>(digits.magnitude);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

void read_whole_number(NumberReader& reader, std::int32_t& variable) {
    const std::optional<bool> negative = reader.begin();
    if (!negative) {
        return;
    }
    const std::optional<std::int32_t> value = whole_value(take_digits(reader), *negative);
    if (reader.finish(value.has_value())) {
        variable = *value;
    }
}

NumberText whole_number_text(std::int32_t value) {
    NumberText text;
    const auto result = std::to_chars(text.characters.data(),
                                      text.characters.data() + NumberText::kCapacity, value);
    text.size = static_cast<std::size_t>(result.ptr - text.characters.data());
    return text;
}

}  // namespace console
