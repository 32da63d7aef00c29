#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "numbers/decimal_reading.hpp"
#include "numbers/decimal_writing.hpp"
#include "numbers/number_reader.hpp"
#include "support/float_bits.hpp"
#include "support/reference_text.hpp"
#include "support/scripted_input.hpp"

namespace console {
namespace {

using test_support::bits;
using ScriptedReader = test_support::ScriptedInput<NumberReader>;

// Finite values whose shortest round-trip text reads back by rounding: from 2^-148 up to below
// 2^127. Below, the text may fall under 2^-149; above, the reader cuts toward zero.
float random_round_trip_value(std::mt19937& random) {
    std::uniform_int_distribution<std::uint32_t> magnitude(bits(0x1p-148F), bits(0x1p127F) - 1);
    const std::uint32_t sign = random() & 0x80000000U;
    return std::bit_cast<float>(magnitude(random) | sign);
}

// Reads one batch of texts, separated by spaces, through one number reader.
template <typename Check>
void read_batch(const std::string& texts, std::size_t count, Check check) {
    ScriptedReader input({texts});
    for (std::size_t i = 0; i < count; ++i) {
        float value = 0.0F;
        read_decimal_number(input.reader, value);
        check(i, value, input.reader);
    }
}

TEST(DecimalNumberProperty, NineDigitTextsReadBackToTheSameValue) {
    constexpr int kBatches = 10000;
    constexpr std::size_t kBatchSize = 1000;
    std::mt19937 random(20240601);
    std::vector<float> values(kBatchSize);
    std::string texts;
    int mismatches = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        texts.clear();
        for (float& value : values) {
            value = random_round_trip_value(random);
            // As printf's "%.9g" writes it, without the cost of printf, which under an
            // emulator is most of this test's time.
            char text[32];
            const auto written = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                               std::chars_format::general, 9);
            texts.append(text, written.ptr);
            texts += ' ';
        }
        read_batch(texts, kBatchSize, [&](std::size_t i, float read, const NumberReader&) {
            if (bits(read) != bits(values[i]) && ++mismatches <= 10) {
                ADD_FAILURE() << "read " << read << " for " << values[i];
            }
        });
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(DecimalNumberProperty, WrittenTextLiesWithinHalfAUnitOfTheSixthDigit) {
    constexpr int kSamples = 500000;
    std::mt19937 random(20240602);
    std::uniform_int_distribution<std::uint32_t> pattern(1, 0x7f7fffffU);
    for (int i = 0; i < kSamples; ++i) {
        const auto value = static_cast<double>(std::bit_cast<float>(pattern(random)));
        const std::string text(decimal_number_text(static_cast<float>(value)).view());
        // A little more than half a unit, for the rounding of the difference at exact ties.
        const double half_unit = 0.500001 * std::pow(10.0, std::floor(std::log10(value)) - 5);
        ASSERT_LE(std::fabs(std::strtod(text.c_str(), nullptr) - value), half_unit)
            << value << " written " << text;
    }
}

// The length of the number the text begins with, or nothing when it begins with none.
std::optional<std::size_t> number_length(const std::string& text) {
    // The longest beginning that forms a number, exponent included where it has digits.
    static const std::regex number(R"( *([+-] *)?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    std::smatch match;
    if (!std::regex_search(text, match, number, std::regex_constants::match_continuous)) {
        return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(match.length());
    // An exponent letter that did not join the number has no digits, and the read fails.
    if (!match[3].matched && length < text.size() && (text[length] == 'e' || text[length] == 'E')) {
        return std::nullopt;
    }
    return length;
}

TEST(DecimalNumberProperty, ReaderTakesNoMoreThanTheNumber) {
    const std::string alphabet = "0123456789..eE+- x";
    const std::string rest = "#rest";
    std::mt19937 random(20240603);
    std::uniform_int_distribution<std::size_t> length(1, 12);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) {
            text += alphabet[letter(random)];
        }
        const std::optional<std::size_t> taken = number_length(text);
        ScriptedReader input({text + rest});
        float value = 0.0F;
        read_decimal_number(input.reader, value);
        ASSERT_EQ(input.reader.stopped(), !taken) << text;
        if (taken) {
            ASSERT_EQ(input.reader.unread(), text.substr(*taken) + rest) << text;
        } else {
            ASSERT_TRUE(input.reader.unread().ends_with(rest)) << text;
        }
    }
}

TEST(DecimalNumberProperty, WriterAgreesWithTheCLibraryOnASample) {
    constexpr int kSamples = 3000000;
    std::mt19937 random(20240604);
    int differences = 0;
    for (int i = 0; i < kSamples; ++i) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        const std::string expected = test_support::reference_text(value);
        if (decimal_number_text(value).view() != expected && ++differences <= 10) {
            ADD_FAILURE() << bits(value) << ": " << expected;
        }
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace console
