#include <csignal>

#include "io/platform_io.hpp"

namespace console {

// Nothing translates bytes here; only SIGPIPE, which would end the process, is ignored.
void prepare_standard_streams() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace console
