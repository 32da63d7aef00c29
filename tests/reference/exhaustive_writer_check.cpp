// Writes every single-precision bit pattern and compares the text with the C library's, and
// reads the nine-digit text of each value that reads back by rounding. An optional argument n
// checks every n-th pattern only.
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "io/input_channel.hpp"
#include "numbers/decimal_reading.hpp"
#include "numbers/decimal_writing.hpp"
#include "numbers/number_reader.hpp"
#include "support/float_bits.hpp"
#include "support/reference_text.hpp"
#include "support/scripted_input.hpp"

namespace {

// One more than the largest 32-bit value, so loop counters compared with it need 64 bits; a 32-bit
// counter would wrap to 0 and never reach it.
constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32U;
constexpr unsigned kThreads = 2;
constexpr int kShown = 10;
constexpr std::uint64_t kBatch = 1000;

// Each thread fills its own Counts and main adds them up after joining, so the fields need not be
// atomic.
struct Counts {
    std::uint64_t checked = 0;
    std::uint64_t written_differently = 0;
    std::uint64_t read_back = 0;
    std::uint64_t read_differently = 0;
};

void show(std::atomic<int>& shown, const char* what, std::uint32_t pattern, const char* text) {
    // fetch_add returns the value before the addition, so the first ten calls print, counted over
    // both threads together. Later differences are still counted by the callers.
    if (shown.fetch_add(1) < kShown) {
        std::printf("0x%08x %s: %s\n", static_cast<unsigned>(pattern), what, text);
    }
}

// From 2^-148 up to below 2^127 in magnitude. Below, the text may fall under 2^-149; above, the
// reader cuts toward zero.
bool reads_back_by_rounding(float value) {
    const float magnitude = std::fabs(value);
    // Zero, infinities and NaN are left out as well; a NaN fails both comparisons.
    return magnitude >= 0x1p-148F && magnitude < 0x1p127F;
}

// Reads the nine-digit texts of a batch of values through one reader.
void read_back(const std::vector<float>& values, Counts& counts, std::atomic<int>& shown) {
    std::string texts;
    for (const float value : values) {
        char text[32];
        // Nine significant digits are enough to tell any two single values apart. The space ends
        // each number for the reader.
        std::snprintf(text, sizeof text, "%.9g ", static_cast<double>(value));
        texts += text;
    }
    // One reader goes through all the texts, so a read that takes too much or too little also
    // disturbs the values after it.
    test_support::ScriptedInput<console::NumberReader> input({texts});
    for (const float value : values) {
        float read = 0.0F;
        console::read_decimal_number(input.reader, read);
        ++counts.read_back;
        if (test_support::bits(read) != test_support::bits(value)) {
            ++counts.read_differently;
            show(shown, "read back differently", test_support::bits(value), "");
        }
    }
}

Counts check(std::uint64_t first, std::uint64_t last, std::uint64_t stride,
             std::atomic<int>& shown) {
    Counts counts;
    std::vector<float> batch;
    for (std::uint64_t pattern = first; pattern < last; pattern += stride) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
        const std::string expected = test_support::reference_text(value);
        ++counts.checked;
        if (console::decimal_number_text(value).view() != expected) {
            ++counts.written_differently;
            show(shown, "written differently", static_cast<std::uint32_t>(pattern),
                 expected.c_str());
        }
        if (reads_back_by_rounding(value)) {
            batch.push_back(value);
        }
        // Batches limit the size of the joined text while sparing a new reader for each value.
        if (batch.size() == kBatch) {
            read_back(batch, counts, shown);
            batch.clear();
        }
    }
    // The last values rarely fill a batch and would otherwise go unread; an empty batch does no
    // harm, as both loops are skipped.
    read_back(batch, counts, shown);
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t stride = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const auto start = std::chrono::steady_clock::now();
    std::atomic<int> shown{0};
    // Sized before the threads start, so each one writes to an element that stays in place.
    std::vector<Counts> counts(kThreads);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, stride, &counts, &shown] {
            // The threads interleave: with an argument of 3, thread 0 checks patterns 0, 6, 12 and
            // thread 1 checks 3, 9, 15, together every third one. This also spreads slow and fast
            // ranges evenly over both.
            counts[t] = check(t * stride, kPatterns, kThreads * stride, shown);
        });
    }
    Counts total;
    for (unsigned t = 0; t < kThreads; ++t) {
        // The join must come before the counts are read, since the thread writes them when it
        // finishes.
        threads[t].join();
        total.checked += counts[t].checked;
        total.written_differently += counts[t].written_differently;
        total.read_back += counts[t].read_back;
        total.read_differently += counts[t].read_differently;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf(
        "%llu of %llu bit patterns written differently, %llu of %llu read back "
        "differently, %.1f s\n",
        static_cast<unsigned long long>(total.written_differently),
        static_cast<unsigned long long>(total.checked),
        static_cast<unsigned long long>(total.read_differently),
        static_cast<unsigned long long>(total.read_back), elapsed.count());
    // A difference in either direction makes the exit status 1, so a calling script needs no look
    // at the text.
    return total.written_differently == 0 && total.read_differently == 0 ? 0 : 1;
}
