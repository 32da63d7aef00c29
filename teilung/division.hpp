#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <variant>

struct Division {
    std::int32_t quotient;
    std::int32_t remainder;
};

// Why a division has no whole-number result.
using Refusal = std::string_view;

// The quotient truncated toward zero and the remainder with the dividend's sign; a divisor of 0
// and the one quotient beyond the range get a refusal instead of a trap.
inline std::variant<Division, Refusal> divide(std::int32_t dividend, std::int32_t divisor) {
    if (divisor == 0) {
        return Refusal{"teilung: Division durch 0 ist nicht definiert"};
    }
    if (dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1) {
        return Refusal{"teilung: Quotient ausserhalb des Zahlenbereichs"};
    }
    return Division{dividend / divisor, dividend % divisor};
}
