#pragma once

#include <cstdint>

#include "numbers/number_reader.hpp"
#include "numbers/number_text.hpp"

namespace console {

// Reads one whole number into `variable` and tells whether it stored one; a failed or skipped
// read leaves the variable unchanged.
bool read_whole_number(NumberReader& reader, std::int32_t& variable);

// The decimal text of a whole number: a "-" when negative, no leading zeros.
NumberText whole_number_text(std::int32_t value);

}  // namespace console
