#pragma once

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <string>

#include <unistd.h>

namespace test_support {

// A pipe that catches what is written to its writing end. Writing after the reading end is
// closed fails with EPIPE instead of ending the test with SIGPIPE.
class Pipe {
  public:
    Pipe() {
        std::signal(SIGPIPE, SIG_IGN);
        EXPECT_EQ(::pipe(ends_.data()), 0);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_end(0);
        close_end(1);
    }
    int writer() const { return ends_[1]; }
    void close_reader() { close_end(0); }
    // Everything written so far; the writing end is closed first.
    std::string drain() {
        close_end(1);
        std::string text;
        std::array<char, 4096> chunk{};
        for (ssize_t count = 0; (count = ::read(ends_[0], chunk.data(), chunk.size())) > 0;) {
            text.append(chunk.data(), static_cast<std::size_t>(count));
        }
        return text;
    }

  private:
    void close_end(std::size_t end) {
        if (ends_.at(end) >= 0) {
            ::close(ends_.at(end));
            ends_.at(end) = -1;
        }
    }

    std::array<int, 2> ends_{-1, -1};
};

}  // namespace test_support
