#pragma once

#include <utility>
#include <vector>

#include "io/input_channel.hpp"
#include "support/scripted_source.hpp"

namespace test_support {

// A reader over a script of reads, with the source and the input channel it reads through:
// ScriptedInput<console::NumberReader> input({"12\n"}); then input.reader, input.source.
template <typename Reader>
struct ScriptedInput {
    explicit ScriptedInput(std::vector<ScriptedSource::Read> reads) : source(std::move(reads)) {}
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;
    ~ScriptedInput() = default;

    ScriptedSource source;
    console::InputChannel channel{source};
    Reader reader{channel};
};

}  // namespace test_support
