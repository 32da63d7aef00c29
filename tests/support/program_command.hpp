#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// The command line that starts a program under test: the program alone, or behind the emulator
// that runs programs of another architecture (PROGRAM_LAUNCHER, words split at spaces).
inline std::vector<std::string> program_command(const std::string& program) {
    std::vector<std::string> words;
    std::istringstream launcher(PROGRAM_LAUNCHER);
    for (std::string word; launcher >> word;) {
        words.push_back(word);
    }
    words.push_back(program);
    return words;
}

// The words as argv: pointers into `words`, ended by a null pointer.
inline std::vector<char*> argv_of(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

}  // namespace test_support
