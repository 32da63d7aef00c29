// Writes every single-precision bit pattern and compares the text with the C library's.
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "decimal_writing.hpp"
#include "reference_text.hpp"

namespace {

constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32U;
constexpr unsigned kThreads = 2;
constexpr int kShown = 10;

// Checks the half-open range from first up to last. The counter has 64 bits because last can be
// 2^32, which a 32-bit counter would never reach: it would wrap to 0 and loop forever.
std::uint64_t differences_in(std::uint64_t first, std::uint64_t last, std::atomic<int>& shown) {
    std::uint64_t differences = 0;
    for (std::uint64_t pattern = first; pattern < last; ++pattern) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
        const std::string expected = console::testing::reference_text(value);
        if (console::decimal_number_text(value).view() != expected) {
            ++differences;
            // fetch_add returns the count before the addition, so the values 0 to 9, shared by
            // both threads, print and later differences are only counted.
            if (shown.fetch_add(1) < kShown) {
                std::printf("0x%08x: %s\n", static_cast<unsigned>(pattern), expected.c_str());
            }
        }
    }
    return differences;
}

}  // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    std::atomic<int> shown{0};
    // One slot per thread, sized before the first one starts, so no lock is needed; main reads a
    // slot only after joining its thread.
    std::vector<std::uint64_t> differences(kThreads);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &differences, &shown] {
            // Two threads take 0 to 2^31 - 1 and 2^31 to 2^32 - 1. The thread count has to divide
            // 2^32, or the last patterns would be left out.
            differences[t] =
                differences_in(kPatterns / kThreads * t, kPatterns / kThreads * (t + 1), shown);
        });
    }
    std::uint64_t total = 0;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads[t].join();
        total += differences[t];
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%llu differences in %llu bit patterns, %.1f s\n",
                static_cast<unsigned long long>(total), static_cast<unsigned long long>(kPatterns),
                elapsed.count());
    return total == 0 ? 0 : 1;
}
