#pragma once

#include <bit>
#include <cstdint>

namespace console::fuzzing {

// How many single-precision values lie between a and b, counting an infinity as the step
// beyond the largest finite value; both zeros count as one value.
inline std::uint64_t single_steps(float a, float b) {
    const auto ordered = [](float value) {
        const auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(value));
        return bits >= 0x80000000LL ? 0x80000000LL - bits : bits;
    };
    const std::int64_t difference = ordered(a) - ordered(b);
    return static_cast<std::uint64_t>(difference < 0 ? -difference : difference);
}

}  // namespace console::fuzzing
