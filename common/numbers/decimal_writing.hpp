#pragma once

#include "numbers/number_text.hpp"

namespace console {

// The text of a decimal number with six significant digits, in fixed or exponent form as its
// size asks; "+INF", "-INF", "+NAN" and "-NAN" for the values that are no numbers.
NumberText decimal_number_text(float value);

}  // namespace console
