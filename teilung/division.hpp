#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

struct Division {
    std::int32_t quotient;
    std::int32_t remainder;
};

// Why a division has no whole-number result: a divisor of 0, or the one quotient beyond the
// range. Nothing when it has one.
inline std::optional<std::string_view> refusal_of_division(std::int32_t dividend,
                                                           std::int32_t divisor) {
    if (divisor == 0) {
        return "teilung: Division durch 0 ist nicht definiert";
    }
    if (dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1) {
        return "teilung: Quotient ausserhalb des Zahlenbereichs";
    }
    return std::nullopt;
}

// The quotient truncated toward zero and the remainder with the dividend's sign, for a division
// without a refusal.
inline Division divide(std::int32_t dividend, std::int32_t divisor) {
    return {dividend / divisor, dividend % divisor};
}
