/*
 * Asks for the length and width of a rectangle, then writes its area, perimeter and diagonal.
 */
#include <cstdlib>

#include "dialogue.hpp"
#include "rechteck/rectangle_measures.hpp"

int main() {
    console::Dialogue dialogue;
    float length = 0.0F;
    float width = 0.0F;

    dialogue.prompt_then_read("Eingabe der Laenge des Rechtecks:\t", length);
    dialogue.prompt_then_read("Eingabe der Breite des Rechtecks:\t", width);

    const float area = rechteck::area(length, width);
    const float perimeter = rechteck::perimeter(length, width);
    const rechteck::Diagonal diagonal = rechteck::diagonal(length, width);
    // Only an infinite side leads here, as even the largest finite single squared, about 1.2e77,
    // fits a double. The results are still written.
    if (diagonal.overflowed) {
        dialogue.report("pow: OVERFLOW error");
    }

    dialogue.write("\n\nFlaeche = ");
    dialogue.write(area);
    dialogue.write(", Umfang = ");
    dialogue.write(perimeter);
    dialogue.write("\nund die Diagonale = ");
    dialogue.write(diagonal.length);

    dialogue.closing_pause();
    return EXIT_SUCCESS;
}
