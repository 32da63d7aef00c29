#pragma once

#include <cstdint>

#include "extended/extended.hpp"

namespace console {

// The largest power of ten within the extended range.
inline constexpr std::uint64_t kLargestTenExponent = 4932;

// 10^magnitude in extended precision, always built by the same sequence of roundings;
// infinity above 10^kLargestTenExponent.
extended::Extended power_of_ten(std::uint64_t magnitude);

}  // namespace console
