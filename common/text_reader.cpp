/*
 * Refills an emptied buffer from the channel, passing over reads that yield no text and
 * remembering a met end.
 */
#include "text_reader.hpp"

namespace console {

int TextReader::refill() {
    while (begin_ == end_) {
        const auto kept = met_end_ ? std::nullopt : channel_.read_text(buffer_);
        if (!kept) {
            met_end_ = true;
            return kEnd;
        }
        begin_ = 0;
        end_ = *kept;
    }
    return static_cast<unsigned char>(buffer_[begin_]);
}

}  // namespace console
