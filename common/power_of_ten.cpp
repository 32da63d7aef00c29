#include "power_of_ten.hpp"

#include <array>

namespace console {

Extended power_of_ten(std::uint64_t magnitude) {
    if (magnitude > kLargestTenExponent) {
        return Extended::infinity();
    }
    static constexpr std::array<std::uint64_t, 8> kBelowEight{1,     10,     100,     1000,
                                                              10000, 100000, 1000000, 10000000};
    // 10^(8 * 2^i), each the extended value nearest to it, as the compiler rounds literals.
    static constexpr std::array<Extended, 10> kFactors{
        Extended(1e8L),    Extended(1e16L),  Extended(1e32L),  Extended(1e64L),
        Extended(1e128L),  Extended(1e256L), Extended(1e512L), Extended(1e1024L),
        Extended(1e2048L), Extended(1e4096L)};
    Extended power(kBelowEight[magnitude % 8]);
    std::uint64_t selection = magnitude / 8;
    // From the smallest factor up, each product rounded.
    for (const Extended& factor : kFactors) {
        if ((selection & 1U) != 0) {
            power = power * factor;
        }
        selection >>= 1U;
    }
    return power;
}

}  // namespace console
