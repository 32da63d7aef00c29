#pragma once

#include <array>
#include <cstddef>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>

#include <unistd.h>
#endif

namespace console::testing {

// The platform's pipe as two C runtime descriptors that pass bytes unchanged. A write after the
// reading end is closed fails instead of ending the test.
inline bool open_pipe(std::array<int, 2>& ends) {
#ifdef _WIN32
    constexpr unsigned int kCapacity = 65536;
    return _pipe(ends.data(), kCapacity, _O_BINARY) == 0;
#else
    std::signal(SIGPIPE, SIG_IGN);
    return ::pipe(ends.data()) == 0;
#endif
}

// One read from `fd`: the count read, 0 at the end, negative on failure.
inline long read_pipe(int fd, char* buffer, std::size_t capacity) {
#ifdef _WIN32
    return _read(fd, buffer, static_cast<unsigned int>(capacity));
#else
    return ::read(fd, buffer, capacity);
#endif
}

inline void close_pipe_end(int fd) {
#ifdef _WIN32
    _close(fd);
#else
    ::close(fd);
#endif
}

}  // namespace console::testing
