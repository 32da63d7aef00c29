#pragma once

#include <spawn.h>

namespace test_support {

// A program a test starts begins as a shell starts it: every signal at its default action and
// none blocked, whatever the test process itself ignores or blocks. Ignored signals and the mask
// would otherwise pass through fork and exec, and hide a program's own set-up of them.

// Spawn attributes that restore the defaults in the child.
class DefaultSignalsAttributes {
  public:
    DefaultSignalsAttributes();
    DefaultSignalsAttributes(const DefaultSignalsAttributes&) = delete;
    DefaultSignalsAttributes& operator=(const DefaultSignalsAttributes&) = delete;
    ~DefaultSignalsAttributes();
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_{};
};

// The same in a child between fork and exec; calls only what is safe there.
void restore_default_signals();

}  // namespace test_support
