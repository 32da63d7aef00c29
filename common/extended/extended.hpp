#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>

namespace extended {

// Binary floating point with a 64-bit significand and a 15-bit exponent, every operation
// rounded to nearest with ties to even. All extended arithmetic of the programs goes through it.
// The value is held in integers in the 80-bit layout, with an explicit integer bit, subnormals
// and gradual underflow, so every result is the same bits on every platform.
class Extended {
  public:
    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kSpecialExponent = 0x7FFF;  // infinities and NaN

    struct Bits {
        bool negative = false;
        std::uint16_t exponent = 0;     // biased; 0 for zeros and subnormals
        std::uint64_t significand = 0;  // the integer bit explicit, clear only for subnormals
    };

    constexpr Extended() = default;
    // Exact for every argument, since the significand holds 64 bits.
    explicit constexpr Extended(std::uint64_t whole) : Extended(scaled_whole(false, whole, 0)) {}
    explicit constexpr Extended(float value)
        : Extended(from_binary(std::bit_cast<std::uint32_t>(value), kSingle)) {}
    explicit constexpr Extended(double value)
        : Extended(from_binary(std::bit_cast<std::uint64_t>(value), kDouble)) {}

    static constexpr Extended from_bits(Bits bits) { return Extended(bits); }
    [[nodiscard]] constexpr Bits bits() const {
        return {(sign_exponent_ & kSignBit) != 0,
                static_cast<std::uint16_t>(sign_exponent_ & kSpecialExponent), significand_};
    }

    static constexpr Extended infinity() {
        return from_bits({false, kSpecialExponent, kIntegerBit});
    }

    constexpr Extended operator-() const {
        Extended negated = *this;
        negated.sign_exponent_ ^= kSignBit;
        return negated;
    }
    friend Extended operator+(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend bool operator==(Extended a, Extended b);
    friend std::partial_ordering operator<=>(Extended a, Extended b);

    [[nodiscard]] double to_double() const;
    [[nodiscard]] float to_single() const;
    // Nearest whole number, ties to even; the value must lie within the range of the result.
    [[nodiscard]] std::int64_t to_whole() const;

    [[nodiscard]] bool negative() const { return bits().negative; }
    // E for a magnitude from 2^E to below 2^(E+1); above every finite one's for an infinity,
    // below every finite one's for zero.
    [[nodiscard]] int binary_exponent() const;
    // Cut toward zero to single precision, for magnitudes within the normal range of single.
    [[nodiscard]] float cut_to_single() const;

  private:
    static constexpr std::uint16_t kSignBit = 0x8000;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63U;
    static constexpr std::uint64_t kQuietNaN = kIntegerBit | kIntegerBit >> 1U;

    // An IEEE binary format narrower than this one.
    struct Format {
        int fraction_bits;
        int exponent_bits;
    };
    static constexpr Format kSingle{23, 8};
    static constexpr Format kDouble{52, 11};

    explicit constexpr Extended(Bits bits)
        : significand_(bits.significand),
          sign_exponent_(
              static_cast<std::uint16_t>((bits.negative ? kSignBit : 0U) | bits.exponent)) {}

    // whole × 2^power, which must be exact in the normal range.
    static constexpr Extended scaled_whole(bool negative, std::uint64_t whole, int power) {
        if (whole == 0) {
            return from_bits({negative, 0, 0});
        }
        const int shift = std::countl_zero(whole);
        const int biased = power + 63 - shift + kBias;
        assert(biased >= 1 && biased < kSpecialExponent);
        return from_bits(
            {negative, static_cast<std::uint16_t>(biased), whole << static_cast<unsigned>(shift)});
    }

    static constexpr Extended from_binary(std::uint64_t bits, Format format) {
        const auto fraction_bits = static_cast<unsigned>(format.fraction_bits);
        const auto exponent_bits = static_cast<unsigned>(format.exponent_bits);
        const std::uint64_t implicit_bit = std::uint64_t{1} << fraction_bits;
        const std::uint64_t fraction = bits & (implicit_bit - 1);
        const std::uint64_t all_ones = (std::uint64_t{1} << exponent_bits) - 1;
        const std::uint64_t field = (bits >> fraction_bits) & all_ones;
        const bool negative = (bits >> (fraction_bits + exponent_bits)) != 0;
        if (field == all_ones) {
            return from_bits({negative, kSpecialExponent, fraction == 0 ? kIntegerBit : kQuietNaN});
        }
        // A subnormal has the exponent of the smallest normal value, without the implicit bit.
        const int bias = static_cast<int>(all_ones >> 1U);
        const int power = (field == 0 ? 1 : static_cast<int>(field)) - bias - format.fraction_bits;
        return scaled_whole(negative, field == 0 ? fraction : fraction | implicit_bit, power);
    }

    std::uint64_t significand_ = 0;
    std::uint16_t sign_exponent_ = 0;
};

Extended ln(Extended x);
Extended exp(Extended x);

}  // namespace extended
