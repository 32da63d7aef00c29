/* The least a dialogue run can cost: the same writes and reads as the program's dialogue with
 * the benchmark's input, and nothing else. The first argument names the dialogue. */
#include <string.h>
#include <unistd.h>

/* Each piece costs one system call of its own, since nothing is gathered in a buffer. A short or
   failed write is not retried. */
static void put(const char* piece) {
    (void)!write(STDOUT_FILENO, piece, strlen(piece));
}

/* One call takes up to 512 bytes and discards them. From a file it can therefore swallow several
   entries at once, and a later call at the end of input returns at once with 0. */
static void take(void) {
    char buffer[512];
    (void)!read(STDIN_FILENO, buffer, sizeof buffer);
}

static void rechteck(void) {
    /* Fixed results, so no arithmetic is timed: sides 3 and 4 give 3 × 4 = 12, 2 × (3 + 4) = 14
       and √(9 + 16) = 5. */
    static const char* const pieces[] = {"\r\n\r\nFlaeche = ",       "12", ", Umfang = ", "14",
                                         "\r\nund die Diagonale = ", "5"};
    put("Eingabe der Laenge des Rechtecks:\t");
    take();
    /* No read follows this prompt: with input from a file, the read before it already holds both
       short entries. */
    put("Eingabe der Breite des Rechtecks:\t");
    for (size_t i = 0; i < sizeof pieces / sizeof pieces[0]; ++i)
        put(pieces[i]);
}

static void teilung(void) {
    /* 17 = 3 × 5 + 2, hence the quotient 3 and the remainder 2. */
    static const char* const pieces[] = {"\r\n",
                                         "5",
                                         " ist in ",
                                         "17",
                                         " ",
                                         "3",
                                         "-mal enthalten. Der Rest der Division betraegt: ",
                                         "2",
                                         "\r\n"};
    put("Eingabe einer natuerlichen Zahl:\t\t");
    take();
    put("Eingabe einer weiteren natuerlichen Zahl:\t");
    for (size_t i = 0; i < sizeof pieces / sizeof pieces[0]; ++i)
        put(pieces[i]);
}

static void wechsel(void) {
    static const char* const pieces[] = {
        "\r\nDie 1. Zahl lautet ",     "3", ", die zweite Zahl lautet ", "8", "\r\n",
        "\r\nDie 1. Zahl lautet nun ", "8", ", die zweite Zahl lautet ", "3", "\r\n"};
    put("Eingabe der 1. Zahl:\t");
    take();
    put("Eingabe der 2. Zahl:\t");
    for (size_t i = 0; i < sizeof pieces / sizeof pieces[0]; ++i)
        put(pieces[i]);
}

int main(int argc, char** argv) {
    const char* dialogue = argc > 1 ? argv[1] : "";
    if (strcmp(dialogue, "rechteck") == 0)
        rechteck();
    if (strcmp(dialogue, "teilung") == 0)
        teilung();
    if (strcmp(dialogue, "wechsel") == 0)
        wechsel();
    /* The closing part runs for every dialogue, and also alone when the name matches none of the
       three. */
    put("\r\n");
    put("Um weiterzumachen, press any key...");
    take();
    return 0;
}
