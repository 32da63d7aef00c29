/*
 * Gives a started program default signal actions and an empty mask by two routes: attributes that
 * posix_spawn applies in the child, or direct calls in a forked child.
 */
#include "support/default_signals.hpp"

#include <csignal>

namespace test_support {

DefaultSignalsAttributes::DefaultSignalsAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    // posix_spawn ignores both stored sets unless these flags are on.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

DefaultSignalsAttributes::~DefaultSignalsAttributes() {
    posix_spawnattr_destroy(&attributes_);
}

void restore_default_signals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // SIGKILL and SIGSTOP refuse a new action, and numbers without a signal fail alike.
    for (int signal = 1; signal < NSIG; ++signal) {
        sigaction(signal, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    // Unblocking comes last, so a signal held back until now meets its default action, not an
    // inherited handler.
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace test_support
