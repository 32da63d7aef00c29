#pragma once

#include <bit>
#include <cstdint>

namespace test_support {

// The bit pattern of a single-precision value: compared instead of the value, it tells a zero
// from a minus zero and a NaN from itself.
inline std::uint32_t bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace test_support
