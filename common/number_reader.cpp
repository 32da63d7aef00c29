#include "number_reader.hpp"

namespace console {

bool is_digit(int character) {
    return character >= '0' && character <= '9';
}

namespace {
bool is_white_space(int character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}
}  // namespace

std::optional<bool> NumberReader::begin() {
    if (stopped_) {
        return std::nullopt;
    }
    met_end_ = false;
    skip_white_space();
    const int sign = peek();
    if (sign != '-' && sign != '+') {
        return false;
    }
    take();
    skip_white_space();
    return sign == '-';
}

int NumberReader::peek() {
    // Once a read has met the end of input, asking again could block at a console.
    if (met_end_) {
        return TextReader::kEnd;
    }
    const int character = text_.peek();
    met_end_ = character == TextReader::kEnd;
    return character;
}

bool NumberReader::next_is_digit() {
    return is_digit(peek());
}

bool NumberReader::finish(bool succeeded) {
    stopped_ = stopped_ || !succeeded || met_end_;
    return succeeded;
}

void NumberReader::skip_white_space() {
    while (is_white_space(peek())) {
        take();
    }
}

}  // namespace console
