#include "extended.hpp"

#include <cmath>

namespace console {

Extended ln(Extended x) {
    return Extended(std::log(x.value_));
}

Extended exp(Extended x) {
    return Extended(std::exp(x.value_));
}

std::int64_t Extended::to_whole() const {
    return std::llrint(value_);
}

bool Extended::negative() const {
    return std::signbit(value_);
}

int Extended::binary_exponent() const {
    return std::ilogb(value_);
}

float Extended::cut_to_single() const {
    // Every step is exact: the significand's leading 24 bits, those of a single, are kept.
    constexpr int kSingleDigits = std::numeric_limits<float>::digits;
    int exponent = 0;
    const long double fraction = std::frexp(value_, &exponent);
    const long double kept = std::trunc(std::ldexp(fraction, kSingleDigits));
    return std::ldexp(static_cast<float>(kept), exponent - kSingleDigits);
}

}  // namespace console
