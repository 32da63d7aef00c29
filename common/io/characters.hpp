#pragma once

#include <cstdint>

namespace console {

// The characters the number readers tell apart, by code alone, whatever the locale.

constexpr bool is_digit(int character) {
    return character >= '0' && character <= '9';
}

// Tab, line feed, vertical tab, form feed, carriage return and space, as one bit test.
constexpr bool is_white_space(int character) {
    constexpr std::uint64_t kWhiteSpace = (std::uint64_t{1} << ' ') | (std::uint64_t{0x1F} << '\t');
    return static_cast<unsigned>(character) < 64 && ((kWhiteSpace >> character) & 1U) != 0;
}

}  // namespace console
