/*
 * Reads two integers through a console dialogue, prints them, swaps them and prints them again.
 */
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "dialogue.hpp"

int main() {
    console::Dialogue dialogue;
    std::int32_t first = 0;
    std::int32_t second = 0;

    dialogue.prompt_then_read("Eingabe der 1. Zahl:\t", first);
    dialogue.prompt_then_read("Eingabe der 2. Zahl:\t", second);

    dialogue.write("\nDie 1. Zahl lautet ");
    dialogue.write(first);
    dialogue.write(", die zweite Zahl lautet ");
    dialogue.write(second);
    dialogue.end_line();

    // The variables themselves trade values, so the second printout keeps the same order: entering
    // 3 and 7 prints 7, then 3.
    std::swap(first, second);

    dialogue.write("\nDie 1. Zahl lautet nun ");
    dialogue.write(first);
    dialogue.write(", die zweite Zahl lautet ");
    dialogue.write(second);
    dialogue.end_line();

    dialogue.closing_pause();
    return EXIT_SUCCESS;
}
