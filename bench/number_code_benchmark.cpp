/*
 * Measures the console library's number reading and writing against the C library's strtol, strtof
 * and snprintf on the same data. The reading benchmarks pass over a text held in memory, the
 * library's through a chain of source, channel and reader, the C functions by a pointer moved from
 * entry to entry. The writing benchmarks format a fixed list of floats. Each reports items
 * processed, so the rates of a pair compare directly.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "io/byte_source.hpp"
#include "io/input_channel.hpp"
#include "numbers/decimal_reading.hpp"
#include "numbers/decimal_writing.hpp"
#include "numbers/number_reader.hpp"
#include "numbers/whole_number.hpp"

namespace {

// The text in reads of at most 512 bytes, from memory.
class MemorySource final : public console::ByteSource {
  public:
    // Keeps a view, not a copy, so the text must outlive the source.
    explicit MemorySource(std::string_view text) : rest_(text) {}
    // Hands out the next part of the text and drops it from the view. Once the text is used up the
    // result is 0, the same as read(2) at the end of a file.
    long read(char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, rest_.size());
        std::memcpy(buffer, rest_.data(), count);
        rest_.remove_prefix(count);
        return static_cast<long>(count);
    }

  private:
    std::string_view rest_;
};

// A mix of entries as people type them, repeated to a few kilobytes.
std::string repeated(std::string_view entries) {
    std::string text;
    for (int i = 0; i < 64; ++i) {
        text += entries;
    }
    return text;
}

// Ten entries, among them both limits of a 32-bit integer; 52 bytes, so 64 copies make 3328.
const std::string kWholeText =
    repeated("42\n-7\n17\n5\n2147483647\n-2147483648\n0\n123456\n-1000\n99\n");
// Also ten entries, from the largest finite float down to 1e-40, which is subnormal in single
// precision.
const std::string kDecimalText =
    repeated("3\n4\n2.5\n-3.75\n0.1\n1e3\n10.25\n1234567\n3.40282357e38\n1e-40\n");
// 64 copies of 10 entries. It must change together with the repeat count or the number of entries
// in either text, or the loops stop early or run past the end of the text.
constexpr int kEntries = 640;

// The reading function is a template argument, so its call is fixed at compile time and no
// run-time pointer is measured along with it.
template <typename Number, bool (*read)(console::NumberReader&, Number&)>
void ours(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        // Reading uses up the source, so the whole chain is built anew for each pass, and its
        // construction counts in the measured time.
        MemorySource source(text);
        console::InputChannel channel(source);
        console::NumberReader reader(channel);
        Number value{};
        for (int i = 0; i < kEntries; ++i) {
            // The result is ignored: a failed read would still count as an item.
            read(reader, value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void WholeNumberReading_Ours(benchmark::State& state) {
    ours<std::int32_t, console::read_whole_number>(state, kWholeText);
}

void WholeNumberReading_Strtol(benchmark::State& state) {
    for (auto _ : state) {
        const char* at = kWholeText.c_str();
        for (int i = 0; i < kEntries; ++i) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtol(at, &end, 10));
            // The end pointer stops at the newline after the number, which the next call skips as
            // leading white space.
            at = end;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void DecimalNumberReading_Ours(benchmark::State& state) {
    ours<float, console::read_decimal_number>(state, kDecimalText);
}

void DecimalNumberReading_Strtof(benchmark::State& state) {
    for (auto _ : state) {
        const char* at = kDecimalText.c_str();
        for (int i = 0; i < kEntries; ++i) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtof(at, &end));
            at = end;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// Chosen to reach different notations: %g writes 123456 in full but 1234567 as 1.23457e+06, and
// 0.0001 plainly but 3.5e-5 with an exponent. Zero, negative values and a subnormal are included.
const std::vector<float> kValues = {12.0F,   14.0F,     5.0F,      3.75F,      2.91548F,
                                    0.1F,    1.41421F,  10.3078F,  1e38F,      4e19F,
                                    1e-30F,  -12.0F,    1234567.F, 0.0F,       9.99995e-41F,
                                    0.0001F, 123456.0F, 3.5e-5F,   -0.666667F, 25.0F};

void DecimalNumberWriting_Ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const float value : kValues) {
            benchmark::DoNotOptimize(console::decimal_number_text(value));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kValues.size()));
}

void DecimalNumberWriting_Snprintf(benchmark::State& state) {
    std::array<char, 32> text{};
    for (auto _ : state) {
        for (const float value : kValues) {
            benchmark::DoNotOptimize(
                std::snprintf(text.data(), text.size(), "%g", static_cast<double>(value)));
            // DoNotOptimize covers just the returned length; this makes the characters written to
            // the buffer count as used too.
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kValues.size()));
}

}  // namespace

BENCHMARK(WholeNumberReading_Ours);
BENCHMARK(WholeNumberReading_Strtol);
BENCHMARK(DecimalNumberReading_Ours);
BENCHMARK(DecimalNumberReading_Strtof);
BENCHMARK(DecimalNumberWriting_Ours);
BENCHMARK(DecimalNumberWriting_Snprintf);

BENCHMARK_MAIN();
