#include "numbers/power_of_ten.hpp"

#include <array>

namespace console {

using extended::Extended;

namespace {

// The extended value nearest to a power of ten, from its biased exponent and significand.
constexpr Extended nearest(std::uint16_t exponent, std::uint64_t significand) {
    return Extended::from_bits({false, exponent, significand});
}

}  // namespace

Extended power_of_ten(std::uint64_t magnitude) {
    if (magnitude > kLargestTenExponent) {
        return Extended::infinity();
    }
    static constexpr std::array<std::uint64_t, 8> kBelowEight{1,     10,     100,     1000,
                                                              10000, 100000, 1000000, 10000000};
    // 10^(8 * 2^i), each the extended value nearest to it; up to 10^16 exact.
    static constexpr std::array<Extended, 10> kFactors{
        Extended(std::uint64_t{100'000'000}),   Extended(std::uint64_t{10'000'000'000'000'000}),
        nearest(0x4069, 0x9dc5'ada8'2b70'b59e), nearest(0x40d3, 0xc278'1f49'ffcf'a6d5),
        nearest(0x41a8, 0x93ba'47c9'80e9'8ce0), nearest(0x4351, 0xaa7e'ebfb'9df9'de8e),
        nearest(0x46a3, 0xe319'a0ae'a60e'91c7), nearest(0x4d48, 0xc976'7586'8175'0c17),
        nearest(0x5a92, 0x9e8b'3b5d'c53d'5de5), nearest(0x7525, 0xc460'5202'8a20'979b)};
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
