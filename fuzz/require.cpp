#include <cstdio>
#include <cstdlib>

#include "chunked_source.hpp"

namespace console::fuzzing {

void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", property);
        std::abort();
    }
}

}  // namespace console::fuzzing
