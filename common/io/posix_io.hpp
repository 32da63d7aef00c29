#pragma once

#include <string_view>

#include "io/byte_source.hpp"

namespace console {

// A byte source over a file descriptor, one read(2) per call.
class FdByteSource final : public ByteSource {
  public:
    explicit FdByteSource(int fd) : fd_(fd) {}
    long read(char* buffer, std::size_t capacity) override;

  private:
    int fd_;
};

// Writes all of `bytes` to `fd`, continuing after partial writes. Returns false when a write
// does not complete.
bool write_fully(int fd, std::string_view bytes);

// A write to a closed pipe must fail like any other write instead of ending the process.
void ignore_broken_pipe();

}  // namespace console
