#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dialogue.hpp"
#include "division.hpp"

namespace {

// A divisor that is 0 because no number was read into it says so: the user typed no division
// by 0, but letters, a value out of range or the end of input.
std::string_view refusal_message(teilung::Refusal refusal, bool divisor_read) {
    if (refusal == teilung::Refusal::quotient_beyond_range) {
        return "teilung: Quotient ausserhalb des Zahlenbereichs";
    }
    return divisor_read ? "teilung: Division durch 0 ist nicht definiert"
                        : "teilung: keine Zahl gelesen, Division durch 0 ist nicht definiert";
}

}  // namespace

int main() {
    console::Dialogue dialogue;
    std::int32_t dividend = 0;
    std::int32_t divisor = 0;

    dialogue.prompt_then_read("Eingabe einer natuerlichen Zahl:\t\t", dividend);
    const bool divisor_read =
        dialogue.prompt_then_read("Eingabe einer weiteren natuerlichen Zahl:\t", divisor);

    const teilung::Refusal refusal = teilung::refusal_of_division(dividend, divisor);
    if (refusal != teilung::Refusal::none) {
        dialogue.report(refusal_message(refusal, divisor_read));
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
