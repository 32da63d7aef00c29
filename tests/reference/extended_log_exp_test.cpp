// ln and exp against MPFR's correctly rounded values at the 64-bit significand.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>

#include "extended/extended.hpp"
#include "extended/ln_two.hpp"
#include "extended/log_exp_evaluation.hpp"

namespace extended {
namespace {

constexpr mpfr_prec_t kPrecision = 64;
// Enough to tell how close to a midpoint the hard arguments' results lie.
constexpr mpfr_prec_t kCloseLook = 400;

// An MPFR number with the extended format's precision and exponent range, subnormals included.
class Reference {
  public:
    explicit Reference(mpfr_prec_t precision = kPrecision) {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        mpfr_init2(value_, precision);
    }
    ~Reference() { mpfr_clear(value_); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    void set(Extended x) {
        const Extended::Bits bits = x.bits();
        const int exponent = (bits.exponent == 0 ? 1 : bits.exponent) - Extended::kBias - 63;
        mpfr_set_ui_2exp(value_, bits.significand, exponent, MPFR_RNDN);
        if (bits.negative) {
            mpfr_neg(value_, value_, MPFR_RNDN);
        }
    }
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

    // log2 of the distance to the nearest midpoint between two normal extended values, in units
    // in their last place.
    double log2_units_from_midpoint() {
        Reference offset(mpfr_get_prec(value_));
        mpfr_abs(offset.value_, value_, MPFR_RNDN);
        mpfr_mul_2si(offset.value_, offset.value_, 64 - mpfr_get_exp(value_), MPFR_RNDN);
        mpfr_frac(offset.value_, offset.value_, MPFR_RNDN);
        mpfr_sub_d(offset.value_, offset.value_, 0.5, MPFR_RNDN);
        long exponent = 0;
        const double mantissa = mpfr_get_d_2exp(&exponent, offset.value_, MPFR_RNDN);
        return std::log2(std::fabs(mantissa)) + static_cast<double>(exponent);
    }
    // floor(value × 2^512) in 64-bit words, the most significant first.
    std::array<std::uint64_t, 8> first_512_bits() {
        Reference scaled(mpfr_get_prec(value_));
        mpfr_mul_2ui(scaled.value_, value_, 512, MPFR_RNDN);
        mpz_t whole;
        mpz_init(whole);
        mpfr_get_z(whole, scaled.value_, MPFR_RNDD);
        std::array<std::uint64_t, 8> words{};
        mpz_export(words.data(), nullptr, 1, sizeof(std::uint64_t), 0, 0, whole);
        mpz_clear(whole);
        return words;
    }
    void ln_two() { mpfr_const_log2(value_, MPFR_RNDN); }

  private:
    void finish(int ternary) { mpfr_subnormalize(value_, ternary, MPFR_RNDN); }

    mpfr_t value_;
};

Extended uniform_in(std::mt19937_64& random, double low, double high) {
    return Extended(std::uniform_real_distribution<double>(low, high)(random));
}

// A double from 2^low to 2^high, its exponent uniform, its significand random.
double random_double(std::mt19937_64& random, int low, int high) {
    const auto exponent = static_cast<std::uint64_t>(
        std::uniform_int_distribution<int>(low, high - 1)(random) + 1023);
    return std::bit_cast<double>(exponent << 52U | (random() >> 12U));
}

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
    compare_exp(kArguments, 5,
                [](std::mt19937_64& random) { return uniform_in(random, -104.0, 90.0); });
}

TEST(ExtendedExp, IsCorrectlyRoundedUpToOverflowAndDownIntoSubnormals) {
    compare_exp(kArguments / 2, 6,
                [](std::mt19937_64& random) { return uniform_in(random, -11420.0, 11360.0); });
    compare_exp(kArguments / 10, 7, [](std::mt19937_64& random) {
        return Extended(random_double(random, -80, 4)) *
               Extended((random() & 1U) != 0 ? 1.0 : -1.0);
    });
}

// Arguments whose ln or exp lies closest to a midpoint between two extended values, found with
// MPFR among about ten million arguments next to 1 for ln, next to 0 for exp and over their whole
// ranges: each with the fraction bits of the evaluation that decides it, and how close: less than
// 2^-closeness units in the last place from the midpoint. No argument is known that needs 512;
// the check starts that stage on every row.
struct HardArgument {
    Extended::Bits argument;
    int fraction_bits;
    int closeness;
};

constexpr std::array kHardLnArguments{
    HardArgument{{false, 0x0f14, 0xe09c'cd0e'9e71'193a}, 128, 25},
    HardArgument{{false, 0x616b, 0xd7ce'f3aa'2beb'cda9}, 128, 22},
    // Next to 1, 2^-114 and 2^-120.8 from a midpoint, yet 128 bits decide.
    HardArgument{{false, 0x3ffe, 0xffff'fffe'55e3'508f}, 128, 19},
    HardArgument{{false, 0x3ffe, 0xffff'ffff'ff92'b369}, 128, 15},
    // 1 − 2^-63: ln lies 2^-190.6 from a midpoint, the cubic term of its series. Then
    // 1 + 6 × 2^-63 and 1 − 40 × 2^-64, alike.
    HardArgument{{false, 0x3ffe, 0xffff'ffff'ffff'fffe}, 256, 64},
    HardArgument{{false, 0x3fff, 0x8000'0000'0000'0006}, 256, 58},
    HardArgument{{false, 0x3ffe, 0xffff'ffff'ffff'ffd8}, 256, 55},
};

constexpr std::array kHardExpArguments{
    HardArgument{{true, 0x3ff7, 0xe44e'483b'191f'220f}, 128, 24},
    // Results near 2^9363 and 2^-4655.
    HardArgument{{false, 0x400b, 0xcad0'd2d7'd01c'309a}, 128, 21},
    HardArgument{{true, 0x400a, 0xc9a5'4cf6'49c3'c198}, 128, 20},
    // Next to 2^-64, 2^-123.4 from a midpoint, yet 128 bits decide.
    HardArgument{{false, 0x3fbe, 0xffff'ffff'ffff'ffe7}, 128, 60},
    // −2^-65 and 2^-64: 1 + x is a midpoint, and e^x lies off it by x^2 / 2 = 2^-131 and 2^-129.
    // Then −2^-65 + 2^-129.
    HardArgument{{true, 0x3fbe, 0x8000'0000'0000'0000}, 256, 66},
    HardArgument{{false, 0x3fbf, 0x8000'0000'0000'0000}, 256, 65},
    HardArgument{{true, 0x3fbd, 0xffff'ffff'ffff'ffff}, 256, 64},
};

// Each row decides at its stage, and every wider stage started on it gives the same correctly
// rounded value: so the 512-bit stage, which no known argument needs, runs on every row.
void check_hard_arguments(std::span<const HardArgument> table, auto evaluation, auto reference) {
    for (const HardArgument& row : table) {
        const Extended x = Extended::from_bits(row.argument);
        SCOPED_TRACE(testing::Message() << "argument bits " << row.argument.exponent << ":"
                                        << row.argument.significand);
        const detail::Evaluation ours = evaluation(x, 128);
        EXPECT_EQ(ours.fraction_bits, row.fraction_bits);
        Reference expected;
        reference(expected, x);
        EXPECT_TRUE(expected.equals(ours.value));
        for (const int first : {256, 512}) {
            const detail::Evaluation wider = evaluation(x, first);
            EXPECT_EQ(wider.fraction_bits, std::max(first, row.fraction_bits)) << first;
            EXPECT_TRUE(expected.equals(wider.value)) << first;
        }
        Reference exact(kCloseLook);
        reference(exact, x);
        EXPECT_LT(exact.log2_units_from_midpoint(), -row.closeness);
    }
}

TEST(ExtendedLn, DecidesHardArgumentsAtTheStageTheyNeed) {
    check_hard_arguments(kHardLnArguments, detail::ln_evaluation,
                         [](Reference& reference, Extended x) { reference.ln(x); });
}

TEST(ExtendedExp, DecidesHardArgumentsAtTheStageTheyNeed) {
    check_hard_arguments(kHardExpArguments, detail::exp_evaluation,
                         [](Reference& reference, Extended x) { reference.exp(x); });
}

TEST(ExtendedLnExp, LnTwoHasItsFirst512Bits) {
    // 64 bits beyond the words, so that rounding cannot reach into them.
    Reference ln_two(8 * 64 + 64);
    ln_two.ln_two();
    EXPECT_EQ(ln_two.first_512_bits(), detail::kLnTwo);
}

TEST(ExtendedLnExp, HaveTheirLimits) {
    EXPECT_EQ(ln(Extended(std::uint64_t{1})), Extended(std::uint64_t{0}));
    EXPECT_EQ(ln(Extended(0.0)), -Extended::infinity());
    EXPECT_EQ(ln(Extended::infinity()), Extended::infinity());
    EXPECT_FALSE(ln(Extended(-1.0)) == ln(Extended(-1.0)));
    EXPECT_EQ(exp(Extended(0.0)), Extended(std::uint64_t{1}));
    EXPECT_EQ(exp(Extended(20000.0)), Extended::infinity());
    EXPECT_EQ(exp(-Extended::infinity()), Extended(0.0));
    EXPECT_EQ(exp(Extended(-20000.0)), Extended(0.0));
}

}  // namespace
}  // namespace extended
