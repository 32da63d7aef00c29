#include "rechteck/rectangle_measures.hpp"

#include <cmath>
#include <limits>

#include "extended/extended.hpp"

namespace rechteck {

using extended::Extended;

namespace {

// A value without a result (an infinity times zero, infinities of opposite signs) is written
// the same way whichever sign the hardware gave it.
float unsigned_if_nan(float value) {
    return std::isnan(value) ? std::numeric_limits<float>::quiet_NaN() : value;
}

struct Power {
    Extended value;
    bool overflowed = false;
};

// The general power rule for a base of 0 or more and the exponent one half, without a square
// root operation: e^(0.5 × ln s), held in extended precision.
Power power_of_one_half(double sum_of_squares) {
    if (sum_of_squares == 0.0) {
        return {Extended(0.0), false};
    }
    if (std::isinf(sum_of_squares)) {
        return {Extended::infinity(), true};
    }
    return {exp(Extended(0.5) * ln(Extended(sum_of_squares))), false};
}

}  // namespace

float area(float length, float width) {
    // The product of two singles is exact in extended precision.
    return unsigned_if_nan((Extended(length) * Extended(width)).to_single());
}

float perimeter(float length, float width) {
    return unsigned_if_nan(((Extended(length) + Extended(width)) * Extended(2.0F)).to_single());
}

Diagonal diagonal(float length, float width) {
    const Extended squares =
        Extended(length) * Extended(length) + Extended(width) * Extended(width);
    const Power power = power_of_one_half(squares.to_double());
    return {power.value.to_single(), power.overflowed};
}

}  // namespace rechteck
