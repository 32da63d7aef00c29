#pragma once

#include <string>

namespace test_support {

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_status = -1;  // -1 when the process did not exit normally
    int signal = 0;        // the signal that ended it, if any
    bool timed_out = false;
    long peak_resident_kib = -1;  // measured only when RunOptions::measure_when_shown is set
};

enum class InputKind { file, pipe, closed, directory };
enum class OutputKind { file, closed_pipe, dev_full };

struct RunOptions {
    std::string input;
    InputKind input_kind = InputKind::file;
    OutputKind output_kind = OutputKind::file;
    int timeout_seconds = 20;
    // With input from a pipe: keep the pipe open until standard output ends with this text,
    // then take the program's peak resident size while it waits for more input.
    std::string measure_when_shown;
};

// Runs `program` with no arguments, standard input as the options say and standard output and
// standard error captured, and waits for it to end.
ProcessResult run_program(const std::string& program, const RunOptions& options);

inline ProcessResult run_program(const std::string& program, const std::string& input) {
    return run_program(program, RunOptions{.input = input});
}

}  // namespace test_support
