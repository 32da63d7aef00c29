#pragma once

#include "numbers/number_reader.hpp"

namespace console {

// Reads one decimal number into `variable`; a failed or skipped read leaves it unchanged.
void read_decimal_number(NumberReader& reader, float& variable);

}  // namespace console
