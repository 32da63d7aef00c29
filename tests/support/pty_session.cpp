/*
 * Runs a program as the child of a forkpty and talks to it through the parent's side of the
 * terminal. The reading methods are loops over read_some, which waits for a short slice at a time
 * so that their deadlines are checked often. The child is reaped once, in exit_status or in the
 * destructor.
 */
#include "support/pty_session.hpp"

#include <array>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/default_signals.hpp"
#include "support/program_command.hpp"

namespace test_support {

using Clock = std::chrono::steady_clock;

PtySession::PtySession(const std::string& program) {
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed");
    }
    // In the child, a failed exec ends in _exit, which skips the exit handlers copied from the
    // parent; the session then reports status 127.
    if (pid_ == 0) {
        restore_default_signals();
        std::vector<std::string> command = program_command(program);
        ::execvp(command.front().c_str(), argv_of(command).data());
        ::_exit(127);
    }
}

PtySession::~PtySession() {
    // exit_status reaps a program that has ended, so the kill cannot hit a pid that was already
    // given up.
    if (!exit_status()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(terminal_);
}

std::string PtySession::read_some(std::chrono::milliseconds limit) {
    pollfd ready{.fd = terminal_, .events = POLLIN, .revents = 0};
    if (::poll(&ready, 1, static_cast<int>(limit.count())) <= 0) {
        return {};
    }
    std::array<char, 4096> chunk{};
    const ssize_t count = ::read(terminal_, chunk.data(), chunk.size());
    if (count <= 0) {
        // The program has ended and closed its side; give the caller time to see that.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return {};
    }
    return {chunk.data(), static_cast<std::size_t>(count)};
}

// The text must be the last thing shown: if more output arrives in the same chunk, the loop goes
// on to the time limit.
std::string PtySession::read_until(std::string_view expected, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::string shown;
    while (!shown.ends_with(expected) && Clock::now() < deadline) {
        shown += read_some(std::chrono::milliseconds(20));
    }
    return shown;
}

std::string PtySession::read_for(std::chrono::milliseconds span) {
    const auto deadline = Clock::now() + span;
    std::string shown;
    while (Clock::now() < deadline) {
        shown += read_some(std::chrono::milliseconds(20));
    }
    return shown;
}

void PtySession::type(std::string_view keys) {
    if (::write(terminal_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        throw std::runtime_error("typing at the terminal failed");
    }
}

// A child can be reaped just once, so the result is kept for later calls. Death by a signal gives
// -1.
std::optional<int> PtySession::exit_status() {
    int status = 0;
    if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_;
}

// Output is read and dropped while waiting, because a program blocked on a full terminal buffer
// could not end.
std::optional<int> PtySession::wait_for_exit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!exit_status() && Clock::now() < deadline) {
        read_some(std::chrono::milliseconds(10));
    }
    return exit_status();
}

}  // namespace test_support
