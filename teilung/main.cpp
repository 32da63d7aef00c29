#include <cstdint>
#include <cstdlib>

#include "dialogue.hpp"
#include "division.hpp"

int main() {
    console::Dialogue dialogue;
    std::int32_t dividend = 0;
    std::int32_t divisor = 0;

    dialogue.prompt_then_read("Eingabe einer natuerlichen Zahl:\t\t", dividend);
    dialogue.prompt_then_read("Eingabe einer weiteren natuerlichen Zahl:\t", divisor);

    const teilung::Refusal refusal = teilung::refusal_of_division(dividend, divisor);
    if (refusal != teilung::Refusal::none) {
        dialogue.report(refusal == teilung::Refusal::divisor_zero
                            ? "teilung: Division durch 0 ist nicht definiert"
                            : "teilung: Quotient ausserhalb des Zahlenbereichs");
        dialogue.closing_pause();
        return EXIT_FAILURE;
    }
    const auto [quotient, remainder] = teilung::divide(dividend, divisor);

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
