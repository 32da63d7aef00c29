#pragma once

#include "extended/extended.hpp"

namespace extended::detail {

// A result of ln or exp with the fraction bits of the evaluation that decided its rounding: 128,
// 256 or 512; 0 for the arguments whose result is known without one.
struct Evaluation {
    Extended value;
    int fraction_bits = 0;
};

// The evaluations start at `first_fraction_bits` (128, 256 or 512) and widen while the rounding
// is open. ln and exp start at 128; starting wider runs each stage on arguments that the
// narrower ones would already decide.
Evaluation ln_evaluation(Extended x, int first_fraction_bits = 128);
Evaluation exp_evaluation(Extended x, int first_fraction_bits = 128);

}  // namespace extended::detail
