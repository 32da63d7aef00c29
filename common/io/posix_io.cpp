/*
 * Reads and writes a file descriptor through the POSIX calls, repeating a call that a signal
 * interrupted before it moved any bytes.
 */
#include "io/platform_io.hpp"

#include <cerrno>

#include <unistd.h>

namespace console {

long FdByteSource::read(char* buffer, std::size_t capacity) {
    ssize_t count = 0;
    do {
        count = ::read(fd_, buffer, capacity);
    } while (count < 0 && errno == EINTR);
    return static_cast<long>(count);
}

bool write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, since retrying it could loop forever.
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace console
