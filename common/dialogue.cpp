#include "dialogue.hpp"

#include <algorithm>
#include <array>

#include "io/platform_io.hpp"
#include "numbers/whole_number.hpp"

namespace console {

Dialogue::Dialogue() : Dialogue(standard_input_, kStandardOutput, kStandardError) {
    prepare_standard_streams();
}

Dialogue::Dialogue(ByteSource& input, int output_fd, int error_fd)
    : error_fd_(error_fd),
      channel_(input),
      output_(output_fd),
      number_reader_(channel_),
      pause_reader_(channel_) {}

// Output is written through piece by piece, so nothing is pending when a read begins.
bool Dialogue::prompt_then_read(std::string_view prompt, std::int32_t& number) {
    write(prompt);
    return read_whole_number(number_reader_, number);
}

void Dialogue::write(std::int32_t number) {
    write(whole_number_text(number).view());
}

void Dialogue::report(std::string_view message) const {
    constexpr std::string_view kLineEnd = "\r\n";
    std::array<char, 128> line{};
    const std::size_t size = std::min(message.size(), line.size() - 2 * kLineEnd.size());
    char* end = std::copy(kLineEnd.begin(), kLineEnd.end(), line.begin());
    end = std::copy_n(message.begin(), size, end);
    end = std::copy(kLineEnd.begin(), kLineEnd.end(), end);
    write_fully(error_fd_, {line.data(), static_cast<std::size_t>(end - line.data())});
}

void Dialogue::closing_pause() {
    end_line();
    write("Um weiterzumachen, press any key...");
    // The character itself, or the end of input, is of no interest.
    pause_reader_.peek();
}

}  // namespace console
