#include <cstdint>
#include <cstdlib>
#include <variant>

#include "dialogue.hpp"
#include "division.hpp"

int main() {
    console::Dialogue dialogue;
    std::int32_t dividend = 0;
    std::int32_t divisor = 0;

    dialogue.prompt_then_read("Eingabe einer natuerlichen Zahl:\t\t", dividend);
    dialogue.prompt_then_read("Eingabe einer weiteren natuerlichen Zahl:\t", divisor);

    const auto division = divide(dividend, divisor);
    if (const auto* refusal = std::get_if<Refusal>(&division)) {
        dialogue.report(*refusal);
        dialogue.closing_pause();
        return EXIT_FAILURE;
    }
    const auto [quotient, remainder] = std::get<Division>(division);

    dialogue.end_line();
    dialogue.write(divisor);
    dialogue.write(" ist in ");
    dialogue.write(dividend);
    dialogue.write(" ");
    dialogue.write(quotient);
    dialogue.write("-mal enthalten. Der Rest der Division betraegt: ");
    dialogue.write(remainder);
    dialogue.end_line();

    dialogue.closing_pause();
    return EXIT_SUCCESS;
}
