#include <cstddef>
#include <cstdint>
#include <string>

#include "chunked_source.hpp"
#include "io/input_channel.hpp"
#include "io/text_reader.hpp"
#include "require.hpp"

using console::TextReader;
using console::fuzzing::require;

// Two readers share the channel and take turns at each end of input, each emptying its buffer
// before the other reads: together they must take exactly the text of the input, in order, and
// nothing after byte 26.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    console::fuzzing::ChunkedSource source(data, size);
    console::InputChannel channel(source);
    TextReader first(channel);
    TextReader second(channel);
    TextReader* reader = &first;
    std::string taken;
    for (;;) {
        const int character = reader->peek();
        if (character == TextReader::kEnd) {
            if (channel.ended_for_good() || source.exhausted()) {
                break;
            }
            reader->forget_end();
            reader = reader == &first ? &second : &first;
            continue;
        }
        require(character != '\r', "carriage returns are dropped");
        require(character != 26, "byte 26 is never delivered");
        taken += static_cast<char>(character);
        reader->take();
    }
    require(taken == source.text(), "the readers take the text of the input, in order");
    if (channel.ended_for_good()) {
        const std::size_t reads = source.reads();
        require(first.peek() == TextReader::kEnd && second.peek() == TextReader::kEnd,
                "after byte 26 both readers meet the end of input");
        require(source.reads() == reads, "after byte 26 nothing more is read");
    }
    return 0;
}
