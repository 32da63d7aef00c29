#include "dialogue.hpp"
#include "numbers/decimal_reading.hpp"
#include "numbers/decimal_writing.hpp"

// Kept apart from the rest of the dialogue, so that only programs with decimal numbers link
// the decimal code and its extended arithmetic.
namespace console {

void Dialogue::prompt_then_read(std::string_view prompt, float& number) {
    write(prompt);
    read_decimal_number(number_reader_, number);
}

void Dialogue::write(float number) {
    write(decimal_number_text(number).view());
}

}  // namespace console
