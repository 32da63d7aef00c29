/*
 * Writes the violated property to standard error and aborts; while the property holds, it returns
 * without effect.
 */
#include "require.hpp"

#include <cstdio>
#include <cstdlib>

namespace console::fuzzing {

void require(bool holds, const char* property) {
    if (!holds) {
        static_cast<void>(std::fputs("property violated: ", stderr));
        static_cast<void>(std::fputs(property, stderr));
        static_cast<void>(std::fputs("\n", stderr));
        std::abort();
    }
}

}  // namespace console::fuzzing
