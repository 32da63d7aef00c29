/*
 * Runs a program through posix_spawn on descriptors picked by the options, then collects what it
 * wrote and how it ended. Streams owns the parent's descriptors for one run: the prepare functions
 * fill it, spawn copies them onto the program's standard streams, and the capture files are read
 * back after wait_for has reaped the program. Captured output goes to files rather than pipes, so
 * the program cannot block on a full pipe while the parent is still feeding it.
 */
#include "support/process_runner.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/default_signals.hpp"
#include "support/program_command.hpp"

extern char** environ;

namespace test_support {

namespace {

// A descriptor that is closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    // Takes ownership of `fd` after closing the one held. -1 stands for none, so a call without an
    // argument just closes, and repeating it does nothing.
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

  private:
    int fd_;
};

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed: errno " + std::to_string(errno));
    }
}

// The name is unlinked at once, so the file lasts as long as a descriptor to it is open and
// nothing stays behind in /tmp.
int temporary_file() {
    char name[] = "/tmp/console-test-XXXXXX";
    const int fd = ::mkstemp(name);
    check(fd >= 0, "mkstemp");
    ::unlink(name);
    return fd;
}

void write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;  // the program has stopped reading
        }
        done += static_cast<std::size_t>(count);
    }
}

// pread leaves the file offset alone: the program shares it while it runs, and a seek here
// would make its next write land at the start of the file.
std::string read_from_start(int fd) {
    std::string text;
    std::array<char, 4096> chunk{};
    for (ssize_t count = 0;
         (count = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(text.size()))) > 0;) {
        text.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return text;
}

struct Streams {
    Fd input;
    Fd input_writer;
    Fd output;
    Fd error{temporary_file()};
};

void prepare_input(const RunOptions& options, Streams& streams) {
    switch (options.input_kind) {
        case InputKind::file:
            streams.input.reset(temporary_file());
            // Writing leaves the offset at the end, and the program will share that offset;
            // without the seek that follows, it would find no input.
            write_all(streams.input.get(), options.input);
            ::lseek(streams.input.get(), 0, SEEK_SET);
            break;
        case InputKind::pipe: {
            std::array<int, 2> ends{};
            check(::pipe(ends.data()) == 0, "pipe");
            streams.input.reset(ends[0]);
            streams.input_writer.reset(ends[1]);
            break;
        }
        // The descriptor stays -1, which makes spawn close the program's standard input.
        case InputKind::closed:
            break;
        case InputKind::directory:
            streams.input.reset(::open("/", O_RDONLY | O_DIRECTORY));
            check(streams.input.get() >= 0, "open /");
            break;
    }
}

void prepare_output(const RunOptions& options, Streams& streams) {
    switch (options.output_kind) {
        case OutputKind::file:
            streams.output.reset(temporary_file());
            break;
        case OutputKind::closed_pipe: {
            std::array<int, 2> ends{};
            check(::pipe(ends.data()) == 0, "pipe");
            ::close(ends[0]);
            streams.output.reset(ends[1]);
            break;
        }
        case OutputKind::dev_full:
            streams.output.reset(::open("/dev/full", O_WRONLY));
            check(streams.output.get() >= 0, "open /dev/full");
            break;
    }
}

pid_t spawn(const std::string& program, const Streams& streams) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.input.get() >= 0) {
        posix_spawn_file_actions_adddup2(&actions, streams.input.get(), STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, streams.output.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, streams.error.get(), STDERR_FILENO);
    // The program inherits open descriptors. Its own copy of the writing end would keep the pipe
    // open, and it would never see the end of its input.
    if (streams.input_writer.get() >= 0) {
        posix_spawn_file_actions_addclose(&actions, streams.input_writer.get());
    }
    std::vector<std::string> command = program_command(program);
    // These pointers lead into the strings of `command`, which must stay unchanged until the spawn
    // has returned.
    const std::vector<char*> argv = argv_of(command);
    const DefaultSignalsAttributes attributes;
    pid_t pid = 0;
    const int failure =
        ::posix_spawnp(&pid, argv[0], &actions, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno, and check reports errno.
    errno = failure;
    check(failure == 0, "posix_spawn");
    return pid;
}

// waitpid with WNOHANG returns 0 while the program runs. Past the deadline the program is killed
// and then waited for without WNOHANG, which reaps it and fills `status`: such a run normally has
// timed_out set, signal 9 and exit_status still -1.
void wait_for(pid_t pid, int timeout_seconds, ProcessResult& result) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            result.timed_out = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
}

// The high-water mark of the resident size, from the process's own memory map: unlike the
// rusage of a spawned child, it does not include the parent's memory at the time of the spawn.
long peak_resident_kib(pid_t pid) {
    const Fd status(::open(("/proc/" + std::to_string(pid) + "/status").c_str(), O_RDONLY));
    const std::string text = read_from_start(status.get());
    const std::size_t at = text.find("VmHWM:");
    // The 6 is the length of "VmHWM:". strtol skips the blanks after it and stops at the unit, so
    // "VmHWM:   1234 kB" gives 1234; without such a line the result is -1.
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + 6, nullptr, 10);
}

// Finds the text by rereading the output, which therefore has to be a file. If the text never
// comes, the size is still taken at the deadline. The program has not been reaped yet, so its pid
// cannot belong to another process.
long measure_when_shown(pid_t pid, const Streams& streams, const RunOptions& options) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
    while (!read_from_start(streams.output.get()).ends_with(options.measure_when_shown) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return peak_resident_kib(pid);
}

}  // namespace

ProcessResult run_program(const std::string& program, const RunOptions& options) {
    // Feeding a program that has stopped reading must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    Streams streams;
    prepare_input(options, streams);
    prepare_output(options, streams);
    const pid_t pid = spawn(program, streams);
    // With the parent's copy of a pipe's reading end still open, writing to a program that has
    // quit would fill the pipe and block instead of failing with EPIPE.
    streams.input.reset();
    ProcessResult result;
    if (streams.input_writer.get() >= 0) {
        write_all(streams.input_writer.get(), options.input);
        if (!options.measure_when_shown.empty()) {
            result.peak_resident_kib = measure_when_shown(pid, streams, options);
        }
        // This is the end of input for the program; one that reads to the end would otherwise run
        // into the timeout.
        streams.input_writer.reset();
    }
    wait_for(pid, options.timeout_seconds, result);
    if (options.output_kind == OutputKind::file) {
        result.out = read_from_start(streams.output.get());
    }
    result.err = read_from_start(streams.error.get());
    return result;
}

}  // namespace test_support
