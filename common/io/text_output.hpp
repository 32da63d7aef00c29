#pragma once

#include <string_view>

namespace console {

// Standard output as a text stream written through piece by piece: each piece goes out at once,
// with every "\n" as "\r\n". After a write that does not complete, everything is dropped.
class TextOutput {
  public:
    explicit TextOutput(int fd) : fd_(fd) {}

    void write(std::string_view piece);
    [[nodiscard]] bool failed() const { return failed_; }

  private:
    void write_through(std::string_view bytes);

    int fd_;
    bool failed_ = false;
};

}  // namespace console
