#pragma once

#include "extended/extended.hpp"

namespace extended::detail {

// A result of ln or exp with the fraction bits of the evaluation that decided its rounding: 128,
// 256 or 512; 0 for the arguments whose result is known without one.
struct Evaluation {
    Extended value;
    int fraction_bits = 0;
};

Evaluation ln_evaluation(Extended x);
Evaluation exp_evaluation(Extended x);

}  // namespace extended::detail
