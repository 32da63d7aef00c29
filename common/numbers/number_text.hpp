#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace console {

// The text of one written number, held without allocating.
struct NumberText {
    static constexpr std::size_t kCapacity = 24;

    std::array<char, kCapacity> characters{};
    std::size_t size = 0;

    [[nodiscard]] std::string_view view() const { return {characters.data(), size}; }
    void append(char character) { characters[size++] = character; }
    void append(std::string_view text) {
        for (const char character : text) {
            append(character);
        }
    }
};

}  // namespace console
