#pragma once

#include <string_view>

#include "io/byte_source.hpp"

namespace console {

// The standard streams' descriptors, the same on POSIX systems and in the Windows C runtime.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// A byte source over a file descriptor, one read per call, no byte translated.
class FdByteSource final : public ByteSource {
  public:
    explicit FdByteSource(int fd) : fd_(fd) {}
    long read(char* buffer, std::size_t capacity) override;

  private:
    int fd_;
};

// Writes all of `bytes` to `fd`, continuing after partial writes. Returns false when a write
// does not complete, a write to a closed pipe among them.
bool write_fully(int fd, std::string_view bytes);

// Sets the standard streams up so that the frame sees and writes exactly its own bytes, and a
// write to a closed pipe fails like any other write instead of ending the process.
void prepare_standard_streams();

}  // namespace console
