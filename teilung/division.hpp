#pragma once

#include <cstdint>
#include <limits>

namespace teilung {

// Why a division has no whole-number result.
enum class Refusal { none, divisor_zero, quotient_beyond_range };

inline Refusal refusal_of_division(std::int32_t dividend, std::int32_t divisor) {
    if (divisor == 0) {
        return Refusal::divisor_zero;
    }
    if (dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1) {
        return Refusal::quotient_beyond_range;
    }
    return Refusal::none;
}

struct Division {
    std::int32_t quotient;
    std::int32_t remainder;
};

// The quotient truncated toward zero and the remainder with the dividend's sign, for a division
// without a refusal.
inline Division divide(std::int32_t dividend, std::int32_t divisor) {
    return {dividend / divisor, dividend % divisor};
}

}  // namespace teilung
