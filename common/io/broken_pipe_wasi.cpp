#include "io/posix_io.hpp"

namespace console {

// WASI has no signals: a write to a closed pipe already fails with EPIPE and the process goes on.
void ignore_broken_pipe() {}

}  // namespace console
