#include "dialogue.hpp"

#include <string>

#include <unistd.h>

#include "decimal_reading.hpp"
#include "decimal_writing.hpp"
#include "posix_io.hpp"
#include "whole_number.hpp"

namespace console {

namespace {
ByteSource& standard_input() {
    static FdByteSource source(STDIN_FILENO);
    return source;
}
}  // namespace

Dialogue::Dialogue() : Dialogue(standard_input(), STDOUT_FILENO, STDERR_FILENO) {
    ignore_broken_pipe();
}

Dialogue::Dialogue(ByteSource& input, int output_fd, int error_fd)
    : error_fd_(error_fd),
      channel_(input),
      output_(output_fd),
      number_reader_(channel_),
      pause_reader_(channel_) {}

// Output is written through piece by piece, so nothing is pending when a read begins.
void Dialogue::prompt_then_read(std::string_view prompt, std::int32_t& number) {
    write(prompt);
    read_whole_number(number_reader_, number);
}

void Dialogue::prompt_then_read(std::string_view prompt, float& number) {
    write(prompt);
    read_decimal_number(number_reader_, number);
}

void Dialogue::write(std::int32_t number) {
    write(whole_number_text(number).view());
}

void Dialogue::write(float number) {
    write(decimal_number_text(number).view());
}

void Dialogue::report(std::string_view message) const {
    std::string line = "\r\n";
    line += message;
    line += "\r\n";
    write_fully(error_fd_, line);
}

void Dialogue::closing_pause() {
    end_line();
    write("Um weiterzumachen, press any key...");
    // The character itself, or the end of input, is of no interest.
    pause_reader_.peek();
}

}  // namespace console
