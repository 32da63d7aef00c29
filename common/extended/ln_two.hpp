#pragma once

#include <array>
#include <cstdint>

namespace extended::detail {

// ln 2 cut off after 512 bits, the most significant word first: floor(ln 2 × 2^512) in words,
// as the ln and exp tests check against MPFR.
inline constexpr std::array<std::uint64_t, 8> kLnTwo{
    0xb172'17f7'd1cf'79ab, 0xc9e3'b398'03f2'f6af, 0x40f3'4326'7298'b62d, 0x8a0d'175b'8baa'fa2b,
    0xe7b8'7620'6deb'ac98, 0x5595'52fb'4afa'1b10, 0xed2e'ae35'c138'2144, 0x2757'3b29'1169'b825};

}  // namespace extended::detail
