// The factors of the powers of ten against the compiler's nearest long double values.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "numbers/power_of_ten.hpp"
#include "support/x87_extended.hpp"

namespace console {
namespace {

using test_support::same;

TEST(PowerOfTenOnHardware, FactorsAreTheCompilersNearestValues) {
    const std::array<long double, 10> literals{1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                               1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
    for (std::size_t i = 0; i < literals.size(); ++i) {
        EXPECT_TRUE(same(power_of_ten(std::uint64_t{8} << i), literals[i])) << i;
    }
}

}  // namespace
}  // namespace console
