#pragma once

namespace console::fuzzing {

// Ends the run with a message when a checked property does not hold: under libFuzzer the input
// is then kept as a finding, in a replay the test fails.
void require(bool holds, const char* property);

}  // namespace console::fuzzing
