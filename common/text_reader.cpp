#include "text_reader.hpp"

namespace console {

int TextReader::peek() {
    while (begin_ == end_) {
        const auto kept = channel_.read_text(buffer_);
        if (!kept) {
            return kEnd;
        }
        begin_ = 0;
        end_ = *kept;
    }
    return static_cast<unsigned char>(buffer_[begin_]);
}

}  // namespace console
