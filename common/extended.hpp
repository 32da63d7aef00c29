#pragma once

#include <compare>
#include <cstdint>
#include <limits>

namespace console {

// The type below is a thin wrapper; on any other target long double has another format.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the extended format: 64-bit significand, 15-bit exponent");

// Binary floating point with a 64-bit significand and a 15-bit exponent, every operation
// rounded to nearest with ties to even. All extended arithmetic of the programs goes through it.
class Extended {
  public:
    constexpr Extended() = default;
    // Exact for every argument, since the significand holds 64 bits.
    explicit constexpr Extended(std::uint64_t whole) : value_(static_cast<long double>(whole)) {}
    explicit constexpr Extended(float value) : value_(static_cast<long double>(value)) {}
    explicit constexpr Extended(double value) : value_(static_cast<long double>(value)) {}

    static constexpr Extended infinity() {
        return Extended(std::numeric_limits<long double>::infinity());
    }

    constexpr Extended operator-() const { return Extended(-value_); }
    friend constexpr Extended operator+(Extended a, Extended b) {
        return Extended(a.value_ + b.value_);
    }
    friend constexpr Extended operator*(Extended a, Extended b) {
        return Extended(a.value_ * b.value_);
    }
    friend constexpr Extended operator/(Extended a, Extended b) {
        return Extended(a.value_ / b.value_);
    }
    friend constexpr bool operator==(Extended a, Extended b) = default;
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) = default;

    friend Extended ln(Extended x);
    friend Extended exp(Extended x);

    double to_double() const { return static_cast<double>(value_); }
    float to_single() const { return static_cast<float>(value_); }
    // Nearest whole number, ties to even; the value must lie within the range of the result.
    std::int64_t to_whole() const;

    bool negative() const;
    // E for a magnitude from 2^E to below 2^(E+1); above every finite one's for an infinity,
    // below every finite one's for zero.
    int binary_exponent() const;
    // Cut toward zero to single precision, for magnitudes within the normal range of single.
    float cut_to_single() const;

  private:
    // Only the powers of ten are built from long double literals.
    friend Extended power_of_ten(std::uint64_t magnitude);
    explicit constexpr Extended(long double value) : value_(value) {}

    long double value_ = 0.0L;
};

}  // namespace console
