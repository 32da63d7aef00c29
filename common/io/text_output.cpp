#include "io/text_output.hpp"

#include <array>

#include "io/platform_io.hpp"

namespace console {

namespace {
// Large enough that every piece of the dialogues goes out in one write.
constexpr std::size_t kChunkSize = 256;
}  // namespace

void TextOutput::write(std::string_view piece) {
    std::array<char, kChunkSize> chunk{};
    std::size_t size = 0;
    for (const char character : piece) {
        if (size + 2 > chunk.size()) {
            write_through({chunk.data(), size});
            size = 0;
        }
        if (character == '\n') {
            chunk[size++] = '\r';
        }
        chunk[size++] = character;
    }
    write_through({chunk.data(), size});
}

void TextOutput::write_through(std::string_view bytes) {
    if (!failed_ && !bytes.empty()) {
        failed_ = !write_fully(fd_, bytes);
    }
}

}  // namespace console
