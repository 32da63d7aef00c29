// The program's diagonal e^(0.5 × ln s) with the portable ln and exp against the C library's logl
// and expl: they may differ only where the exact square root lies next to a halfway point between
// two single-precision values, within the last places of the extended significand.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "extended/extended.hpp"
#include "rechteck/rectangle_measures.hpp"

namespace extended {
namespace {

float random_side(std::mt19937_64& random) {
    // Half of them any positive finite single, half of them ordinary lengths.
    if ((random() & 1U) != 0) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7F800000U));
    }
    return std::uniform_real_distribution<float>(0.0F, 1000.0F)(random);
}

// Whether √s lies within `places` units of the last extended place of a point halfway between
// `diagonal` and one of its single-precision neighbours.
bool next_to_halfway(double s, float diagonal, int places) {
    mpfr_t root;
    mpfr_t halfway;
    mpfr_inits2(256, root, halfway, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(root, s, MPFR_RNDN);
    mpfr_sqrt(root, root, MPFR_RNDN);
    const long exponent = mpfr_get_exp(root);  // root = 0.1... × 2^exponent
    bool near = false;
    for (const float neighbour :
         {std::nextafter(diagonal, 0.0F), std::nextafter(diagonal, INFINITY)}) {
        mpfr_set_flt(halfway, diagonal, MPFR_RNDN);
        mpfr_add_d(halfway, halfway, static_cast<double>(neighbour), MPFR_RNDN);
        mpfr_div_2ui(halfway, halfway, 1, MPFR_RNDN);
        mpfr_sub(halfway, halfway, root, MPFR_RNDN);
        mpfr_abs(halfway, halfway, MPFR_RNDN);
        mpfr_mul_2si(halfway, halfway, 64 - exponent, MPFR_RNDN);
        near = near || mpfr_cmp_si(halfway, places) <= 0;
    }
    mpfr_clears(root, halfway, static_cast<mpfr_ptr>(nullptr));
    return near;
}

TEST(DiagonalAgainstHardware, DiffersOnlyNextToHalfwayPoints) {
    const char* pairs_variable = std::getenv("DIAGONAL_PAIRS");
    const long pairs = pairs_variable != nullptr ? std::atol(pairs_variable) : 2'000'000;
    std::mt19937_64 random(9);
    long changed = 0;
    for (long i = 0; i < pairs; ++i) {
        const float length = random_side(random);
        const float width = random_side(random);
        const double s =
            (Extended(length) * Extended(length) + Extended(width) * Extended(width)).to_double();
        const float ours = rechteck::diagonal(length, width).length;
        const float hardware =
            static_cast<float>(std::exp(0.5L * std::log(static_cast<long double>(s))));
        if (ours != hardware) {
            ++changed;
            EXPECT_TRUE(next_to_halfway(s, ours, 4)) << std::hexfloat << length << " " << width;
        }
    }
    std::printf("%ld of %ld diagonals differ from the C library's\n", changed, pairs);
}

}  // namespace
}  // namespace extended
