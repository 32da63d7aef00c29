/*
 * Ignores SIGPIPE, so a write to a closed pipe fails with EPIPE.
 */
#include <csignal>

#include "io/posix_io.hpp"

namespace console {

void ignore_broken_pipe() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace console
