// ln and exp against MPFR's correctly rounded values at the 64-bit significand.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <random>

#include "extended/extended.hpp"

namespace extended {
namespace {

constexpr mpfr_prec_t kPrecision = 64;

// An MPFR number with the extended format's precision and exponent range, subnormals included.
class Reference {
  public:
    Reference() {
        // MPFR puts significands in [0.5, 1), so its exponents are one above the usual ones: emin
        // -16444 makes 2^-16445 the smallest positive value, and emax 16384 keeps values below
        // 2^16384. Both limits are MPFR's own state, not part of value_.
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        mpfr_init2(value_, kPrecision);
    }
    ~Reference() { mpfr_clear(value_); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // Takes the significand as a 64-bit integer, hence the extra 63 in the exponent: for 1.0, 2^63
    // is scaled by 2^-63. Field 0 scales like field 1, as subnormals do. An infinity comes out as
    // 2^16384, which is past emax and so becomes MPFR's infinity.
    void set(Extended x) {
        const Extended::Bits bits = x.bits();
        const int exponent = (bits.exponent == 0 ? 1 : bits.exponent) - Extended::kBias - 63;
        mpfr_set_ui_2exp(value_, bits.significand, exponent, MPFR_RNDN);
        if (bits.negative) {
            mpfr_neg(value_, value_, MPFR_RNDN);
        }
    }
    // Compares values, not bits: zeros of either sign are equal.
    bool equals(Extended x) {
        Reference ours;
        ours.set(x);
        return mpfr_equal_p(value_, ours.value_) != 0;
    }
    void ln(Extended x) {
        Reference argument;
        argument.set(x);
        finish(mpfr_log(value_, argument.value_, MPFR_RNDN));
    }
    void exp(Extended x) {
        Reference argument;
        argument.set(x);
        finish(mpfr_exp(value_, argument.value_, MPFR_RNDN));
    }

  private:
    // Near emin MPFR still rounds to all 64 bits, more than a subnormal has. The ternary value
    // tells which way that rounding went, so the second one, to fewer bits, does not round twice.
    void finish(int ternary) { mpfr_subnormalize(value_, ternary, MPFR_RNDN); }

    mpfr_t value_;
};

Extended uniform_in(std::mt19937_64& random, double low, double high) {
    return Extended(std::uniform_real_distribution<double>(low, high)(random));
}

// A double from 2^low to 2^high, its exponent uniform, its significand random.
double random_double(std::mt19937_64& random, int low, int high) {
    // The significand adds a factor below 2, so the highest exponent drawn is high - 1: -298 and
    // 257 give values from 2^-298 to just under 2^257. The shift by 12 leaves 52 fraction bits and
    // the sign bit stays 0.
    const auto exponent = static_cast<std::uint64_t>(
        std::uniform_int_distribution<int>(low, high - 1)(random) + 1023);
    return std::bit_cast<double>(exponent << 52U | (random() >> 12U));
}

// Fields run from 0 to 0x7FFE, which leaves out infinity and NaN. The integer bit has to match the
// field: clear for 0, set for the others.
Extended random_positive_extended(std::mt19937_64& random) {
    const auto exponent = static_cast<std::uint16_t>(random() % 0x7FFF);
    const std::uint64_t significand = random();
    const std::uint64_t integer_bit = std::uint64_t{1} << 63U;
    return Extended::from_bits(
        {false, exponent, exponent == 0 ? significand & ~integer_bit : significand | integer_bit});
}

template <typename Argument, typename Ours, typename Theirs>
void compare(int count, std::uint64_t seed, Argument argument, Ours ours, Theirs theirs) {
    std::mt19937_64 random(seed);
    Reference expected;
    int differences = 0;
    for (int i = 0; i < count; ++i) {
        const Extended x = argument(random);
        theirs(expected, x);
        // The increment runs only on a mismatch, so all mismatches are counted but just the first
        // five are described.
        if (!expected.equals(ours(x)) && ++differences <= 5) {
            ADD_FAILURE() << "argument " << x.to_double() << " bits " << x.bits().exponent << ":"
                          << x.bits().significand;
        }
    }
    EXPECT_EQ(differences, 0);
}

constexpr int kArguments = 1'000'000;

void compare_ln(int count, std::uint64_t seed, auto argument) {
    compare(
        count, seed, argument, [](Extended x) { return ln(x); },
        [](Reference& reference, Extended x) { reference.ln(x); });
}

void compare_exp(int count, std::uint64_t seed, auto argument) {
    compare(
        count, seed, argument, [](Extended x) { return exp(x); },
        [](Reference& reference, Extended x) { reference.exp(x); });
}

TEST(ExtendedLn, IsCorrectlyRoundedForSumsOfSquares) {
    compare_ln(kArguments, 1,
               [](std::mt19937_64& random) { return Extended(random_double(random, -298, 257)); });
}

TEST(ExtendedLn, IsCorrectlyRoundedOverTheWholeRange) {
    compare_ln(kArguments, 2, random_positive_extended);
}

TEST(ExtendedLn, IsCorrectlyRoundedNearOne) {
    compare_ln(kArguments / 10, 3, [](std::mt19937_64& random) {
        // Twenty random bits give offsets from -2^19 to 2^19 - 1. Times 2^-63, and 0.5 or 1, they
        // keep the argument within 2^-44 of 1; the half steps reach the finer spacing of 2^-64
        // just below 1.
        const auto offset = static_cast<std::int64_t>(random() >> 44U) - (std::int64_t{1} << 19);
        const Extended step(0x1p-63);
        return Extended(std::uint64_t{1}) +
               Extended(static_cast<std::uint64_t>(offset < 0 ? -offset : offset)) *
                   (offset < 0 ? -step : step) *
                   Extended(0x1p-1 * static_cast<double>(1 + (random() & 1U)));
    });
}

TEST(ExtendedExp, IsCorrectlyRoundedForHalfLogarithms) {
    compare_exp(kArguments, 4, [](std::mt19937_64& random) {
        return Extended(0.5) * ln(Extended(random_double(random, -298, 257)));
    });
}

TEST(ExtendedExp, IsCorrectlyRoundedForOrdinaryArguments) {
    // Encloses the half logarithms of the test above, which run from about -103.3 to 89.1.
    compare_exp(kArguments, 5,
                [](std::mt19937_64& random) { return uniform_in(random, -104.0, 90.0); });
}

TEST(ExtendedExp, IsCorrectlyRoundedUpToOverflowAndDownIntoSubnormals) {
    // exp overflows above about 11356.5, which is 16384 ln 2, and the smallest subnormal lies near
    // exp(-11398.8), so both ends of the range go a little past the format.
    compare_exp(kArguments / 2, 6,
                [](std::mt19937_64& random) { return uniform_in(random, -11420.0, 11360.0); });
    // Small arguments of both signs; below about 2^-65 in size the result rounds to 1.
    compare_exp(kArguments / 10, 7, [](std::mt19937_64& random) {
        return Extended(random_double(random, -80, 4)) *
               Extended((random() & 1U) != 0 ? 1.0 : -1.0);
    });
}

TEST(ExtendedLnExp, HaveTheirLimits) {
    EXPECT_EQ(ln(Extended(std::uint64_t{1})), Extended(std::uint64_t{0}));
    EXPECT_EQ(ln(Extended(0.0)), -Extended::infinity());
    EXPECT_EQ(ln(Extended::infinity()), Extended::infinity());
    // The logarithm of a negative number is NaN, which does not equal even itself.
    EXPECT_FALSE(ln(Extended(-1.0)) == ln(Extended(-1.0)));
    EXPECT_EQ(exp(Extended(0.0)), Extended(std::uint64_t{1}));
    EXPECT_EQ(exp(Extended(20000.0)), Extended::infinity());
    EXPECT_EQ(exp(-Extended::infinity()), Extended(0.0));
    EXPECT_EQ(exp(Extended(-20000.0)), Extended(0.0));
}

}  // namespace
}  // namespace extended
