#include "io/platform_io.hpp"

#include <algorithm>
#include <climits>

#include <fcntl.h>
#include <io.h>

namespace console {

namespace {
// The C runtime counts bytes in an unsigned int.
unsigned int counted(std::size_t size) {
    return static_cast<unsigned int>(std::min<std::size_t>(size, INT_MAX));
}
}  // namespace

long FdByteSource::read(char* buffer, std::size_t capacity) {
    return _read(fd_, buffer, counted(capacity));
}

// A write to a closed pipe fails here (ERROR_NO_DATA or ERROR_BROKEN_PIPE, errno EINVAL or
// EPIPE): Windows has no signal for it.
bool write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const int count = _write(fd, bytes.data(), counted(bytes.size()));
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// In text mode the C runtime would write "\n" as "\r\n", drop "\r" and end the input at byte 26
// itself; the frame does all of that, so every stream passes bytes unchanged.
void prepare_standard_streams() {
    for (const int fd : {kStandardInput, kStandardOutput, kStandardError}) {
        _setmode(fd, _O_BINARY);
    }
}

}  // namespace console
