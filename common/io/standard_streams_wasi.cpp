#include "io/platform_io.hpp"

namespace console {

// WASI translates no bytes and has no signals: a write to a closed pipe already fails with EPIPE
// and the process goes on.
void prepare_standard_streams() {}

}  // namespace console
