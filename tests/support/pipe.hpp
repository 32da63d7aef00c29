#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>

#include <unistd.h>
#endif

namespace test_support {

// A pipe of the platform's C runtime descriptors, passing bytes unchanged, that catches what is
// written to its writing end. Writing after the reading end is closed fails instead of ending the
// test (with SIGPIPE on POSIX).
class Pipe {
  public:
    Pipe() { EXPECT_TRUE(open_ends()); }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_end(0);
        close_end(1);
    }
    int reader() const { return ends_[0]; }
    int writer() const { return ends_[1]; }
    void close_reader() { close_end(0); }
    void close_writer() { close_end(1); }
    // Everything written so far; the writing end is closed first.
    std::string drain() {
        close_end(1);
        std::string text;
        std::array<char, 4096> chunk{};
        for (long count = 0; (count = read_end(chunk.data(), chunk.size())) > 0;) {
            text.append(chunk.data(), static_cast<std::size_t>(count));
        }
        return text;
    }

  private:
#ifdef _WIN32
    bool open_ends() {
        constexpr unsigned int kCapacity = 65536;
        return _pipe(ends_.data(), kCapacity, _O_BINARY) == 0;
    }
    long read_end(char* buffer, std::size_t capacity) {
        return _read(ends_[0], buffer, static_cast<unsigned int>(capacity));
    }
    static void close_fd(int fd) {
        _close(fd);
    }
#else
    bool open_ends() {
        std::signal(SIGPIPE, SIG_IGN);
        return ::pipe(ends_.data()) == 0;
    }
    long read_end(char* buffer, std::size_t capacity) {
        return ::read(ends_[0], buffer, capacity);
    }
    static void close_fd(int fd) {
        ::close(fd);
    }
#endif

    void close_end(std::size_t end) {
        if (ends_.at(end) >= 0) {
            close_fd(ends_.at(end));
            ends_.at(end) = -1;
        }
    }

    std::array<int, 2> ends_{-1, -1};
};

}  // namespace test_support
