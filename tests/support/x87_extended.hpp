// The x87 hardware's long double, which is the extended format, bit for bit against Extended.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "extended/extended.hpp"

namespace test_support {

using extended::Extended;

// The copies below rely on this layout: the significand with its explicit integer bit in bytes 0
// to 7, sign and exponent in bytes 8 and 9.
static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended long double");

// For -1.0 the exponent is 0x3FFF and the significand 0x8000000000000000; with the sign bit, bytes
// 8 and 9 hold 0xBFFF.
inline long double hardware(Extended value) {
    const Extended::Bits bits = value.bits();
    long double result = 0.0L;
    const auto sign_exponent =
        static_cast<std::uint16_t>((bits.negative ? 0x8000U : 0U) | bits.exponent);
    std::memcpy(&result, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&result) + 8, &sign_exponent, sizeof sign_exponent);
    return result;
}

// The reverse of hardware(): 0xBFFF splits into a set sign and the exponent 0x3FFF.
inline Extended from_hardware(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t sign_exponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&value) + 8, sizeof sign_exponent);
    return Extended::from_bits({(sign_exponent & 0x8000U) != 0,
                                static_cast<std::uint16_t>(sign_exponent & 0x7FFFU), significand});
}

// The same bits, or both NaN: callers give a NaN no sign.
inline bool same(Extended ours, long double theirs) {
    const Extended::Bits bits = ours.bits();
    if (std::isnan(theirs)) {
        // The shift drops the integer bit. Infinity has the same exponent but no other significand
        // bit, so it leaves 0 and does not pass for a NaN.
        return bits.exponent == Extended::kSpecialExponent && (bits.significand << 1U) != 0;
    }
    const Extended::Bits expected = from_hardware(theirs).bits();
    return bits.negative == expected.negative && bits.exponent == expected.exponent &&
           bits.significand == expected.significand;
}

}  // namespace test_support
