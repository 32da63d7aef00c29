/*
 * Frames a number read: begin() passes white space and an optional sign, and finish() settles
 * whether later reads may begin.
 */
#include "number_reader.hpp"

namespace console {

namespace {
bool is_white_space(int character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}
}  // namespace

std::optional<bool> NumberReader::begin() {
    if (stopped_) {
        return std::nullopt;
    }
    text_.forget_end();
    skip_white_space();
    const int sign = peek();
    if (sign != '-' && sign != '+') {
        return false;
    }
    take();
    skip_white_space();
    return sign == '-';
}

bool NumberReader::finish(bool succeeded) {
    // A number that runs up to the end of input still succeeds, but stops later reads.
    stopped_ = stopped_ || !succeeded || text_.met_end();
    return succeeded;
}

void NumberReader::skip_white_space() {
    while (is_white_space(peek())) {
        take();
    }
}

}  // namespace console
