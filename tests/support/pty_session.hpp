#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace test_support {

// A program running at a pseudo-terminal with the terminal's default settings: what is typed
// is echoed, input arrives a line at a time, and output "\n" turns into "\r\n".
class PtySession {
  public:
    explicit PtySession(const std::string& program);
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession();

    // Everything the terminal shows from now until `expected` has appeared at the end of it;
    // what appeared so far if it does not within the time limit.
    std::string read_until(std::string_view expected,
                           std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Whatever the terminal shows within `span`.
    std::string read_for(std::chrono::milliseconds span);

    void type(std::string_view keys);

    // The exit status once the program has ended, or nothing if it is still running.
    std::optional<int> exit_status();

    // Waits up to `limit` for the program to end.
    std::optional<int> wait_for_exit(std::chrono::milliseconds limit = std::chrono::seconds(10));

  private:
    std::string read_some(std::chrono::milliseconds limit);

    int terminal_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace test_support
