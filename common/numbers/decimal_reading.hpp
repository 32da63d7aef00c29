#pragma once

#include "numbers/number_reader.hpp"

namespace console {

// Reads one decimal number into `variable` and tells whether it stored one; a failed or skipped
// read leaves the variable unchanged.
bool read_decimal_number(NumberReader& reader, float& variable);

}  // namespace console
