#include <cstdint>

// Debian's compiler-rt builtins for WebAssembly are built with the stack protector, and some of
// them (the 128-bit remainder the extended arithmetic uses where the optimiser does not fold it
// into the quotient) refer to its guard and failure handler, which wasi-libc does not define.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
// A fixed canary: WASI offers no randomness before the program starts, and WebAssembly's
// separate call stack keeps return addresses out of linear memory anyway.
std::uintptr_t __stack_chk_guard = 0x2d'5e'a1'7bU;

[[noreturn]] void __stack_chk_fail() {
    __builtin_trap();
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
