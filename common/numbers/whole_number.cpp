#include "numbers/whole_number.hpp"

#include <charconv>
#include <optional>

namespace console {

namespace {

// The largest magnitude a whole number can take, that of the smallest value.
constexpr std::uint64_t kMagnitudeLimit = std::uint64_t{1} << 31U;

struct Digits {
    std::uint64_t count = 0;
    // The value of the digits, exact while below 2^32; it may wrap after that.
    std::uint64_t magnitude = 0;
    // Not zero once the value has reached 2^32, which happens before it can wrap. Kept beside
    // the value rather than saturating it, so that each digit costs the value only a multiply
    // and an add.
    std::uint64_t beyond = 0;
};

Digits take_digits(NumberReader& reader) {
    Digits digits;
    digits.count = reader.take_digits([&digits](int character) {
        digits.magnitude = digits.magnitude * 10 + static_cast<std::uint64_t>(character - '0');
        digits.beyond |= digits.magnitude >> 32U;
    });
    return digits;
}

std::optional<std::int32_t> whole_value(const Digits& digits, bool negative) {
    const std::uint64_t limit = negative ? kMagnitudeLimit : kMagnitudeLimit - 1;
    if (digits.count == 0 || digits.count > NumberReader::kDigitLimit || digits.beyond != 0 ||
        digits.magnitude > limit) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<std::int64_t>(digits.magnitude);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

bool read_whole_number(NumberReader& reader, std::int32_t& variable) {
    const NumberReader::Start start = reader.begin();
    if (start == NumberReader::Start::skipped) {
        return false;
    }
    const std::optional<std::int32_t> value =
        whole_value(take_digits(reader), start == NumberReader::Start::negative);
    if (!reader.finish(value.has_value())) {
        return false;
    }
    variable = *value;
    return true;
}

NumberText whole_number_text(std::int32_t value) {
    NumberText text;
    const auto result = std::to_chars(text.characters.data(),
                                      text.characters.data() + NumberText::kCapacity, value);
    text.size = static_cast<std::size_t>(result.ptr - text.characters.data());
    return text;
}

}  // namespace console
