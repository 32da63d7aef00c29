#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace test_support {

// The C library's "%.6g" text of a value, with infinities and NaNs spelled as the writer's.
inline std::string reference_text(float value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-NAN" : "+NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "+INF";
    }
    char text[32];
    const int size = std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return {text, static_cast<std::size_t>(size)};
}

}  // namespace test_support
