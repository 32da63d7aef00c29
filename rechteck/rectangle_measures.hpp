#pragma once

namespace rechteck {

// Length times width, rounded once to single precision.
float area(float length, float width);

// Twice the sum of length and width, rounded once to single precision.
float perimeter(float length, float width);

struct Diagonal {
    float length;
    // The power step met an infinite sum of squares.
    bool overflowed;
};

// The square root of the sum of squares, formed as its power with exponent one half.
Diagonal diagonal(float length, float width);

}  // namespace rechteck
