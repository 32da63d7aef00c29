#pragma once

#include <cstdint>
#include <string_view>

#include "io/byte_source.hpp"
#include "io/input_channel.hpp"
#include "io/platform_io.hpp"
#include "io/text_output.hpp"
#include "io/text_reader.hpp"
#include "numbers/number_reader.hpp"

namespace console {

// The frame every program's dialogue runs in: prompts and number reads, output written through,
// the closing pause with a reader of its own.
class Dialogue {
  public:
    // The dialogue on standard input, standard output and standard error.
    Dialogue();
    Dialogue(ByteSource& input, int output_fd, int error_fd);

    // A failed or skipped read leaves the number unchanged. The whole-number read tells whether
    // it stored one, which teilung asks of its divisor; no caller asks it of a decimal read.
    bool prompt_then_read(std::string_view prompt, std::int32_t& number);
    void prompt_then_read(std::string_view prompt, float& number);

    void write(std::string_view piece) { output_.write(piece); }
    void write(std::int32_t number);
    void write(float number);
    void end_line() { output_.write("\n"); }

    // One line on standard error, framed by line ends and written at once; a message of more
    // than 124 characters is cut.
    void report(std::string_view message) const;

    // An end-line, the closing message, and the wait for one character.
    void closing_pause();

  private:
    FdByteSource standard_input_{kStandardInput};
    int error_fd_;
    InputChannel channel_;
    TextOutput output_;
    NumberReader number_reader_;
    TextReader pause_reader_;
};

}  // namespace console
