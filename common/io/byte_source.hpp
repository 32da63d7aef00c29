#pragma once

#include <cstddef>

namespace console {

// Where the readers get their bytes from: standard input in the programs, a script in tests.
class ByteSource {
  public:
    ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    virtual ~ByteSource() = default;

    // Reads at most `capacity` bytes into `buffer`. Returns the count read, 0 when the read
    // yielded no bytes, or a negative value when the read failed.
    virtual long read(char* buffer, std::size_t capacity) = 0;

  protected:
    ByteSource(ByteSource&&) = default;
    ByteSource& operator=(ByteSource&&) = default;
};

}  // namespace console
