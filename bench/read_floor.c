/* The least that reading the whole input can cost: reads of 512 bytes, each byte looked at. */
#include <unistd.h>

int main(void) {
    char buffer[512];
    unsigned long digits = 0;
    ssize_t count;
    while ((count = read(STDIN_FILENO, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            digits += (unsigned)(buffer[i] - '0') < 10U;
    }
    return digits == 0;
}
