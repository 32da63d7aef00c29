// Runs a Linux program many times from one start under an emulator: loaded into the program
// before its own code (LD_PRELOAD), once the C library is ready, it forks a child for each line
// of the list that BATCH_LIST names, and each child goes on into the program's own start-up and
// main with its standard streams on files. The emulator's start and the C library's, most of a
// short dialogue's time under qemu-user, are paid once per list; the program's own code runs
// afresh in every child.
// The list has a line per start: the program, the file its standard input reads and a prefix,
// separated by tabs (the program is the one started; that column is not read). A child's standard
// output goes to PREFIX.out, its standard error to PREFIX.err and its exit status, in decimal, to
// PREFIX.status: the signal's number, negated, for a child a signal ended, as for one still
// running after a minute.
// Build, with the compiler of the programs' architecture (release/check/check_package.sh does):
//   g++ -std=c++20 -O2 -shared -fPIC -static-libstdc++ -static-libgcc -o forking_batch.so
//       forking_batch.cpp
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr unsigned time_limit_seconds = 60;

// The file's text; ends the batch, failed, when the file cannot be opened.
std::string read_list(const char* path) {
    std::string text;
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        _exit(2);
    }
    char buffer[4096];
    for (ssize_t count = 0; (count = read(file, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    close(file);
    return text;
}

bool put_on(const std::string& path, int flags, int stream) {
    const int file = open(path.c_str(), flags, 0644);
    if (file < 0) {
        return false;
    }
    const bool moved = dup2(file, stream) == stream;
    close(file);
    return moved;
}

// In the child: the streams on the line's files. Returns false when a file cannot be opened.
bool redirect(const std::string& input, const std::string& prefix) {
    constexpr int created = O_WRONLY | O_CREAT | O_TRUNC;
    return put_on(input, O_RDONLY, STDIN_FILENO) &&
           put_on(prefix + ".out", created, STDOUT_FILENO) &&
           put_on(prefix + ".err", created, STDERR_FILENO);
}

void write_status(const std::string& prefix, int status) {
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    if (FILE* file = std::fopen((prefix + ".status").c_str(), "w")) {
        std::fprintf(file, "%d\n", code);
        std::fclose(file);
    }
}

// Forks for each line; returns only in a child, which is to go on into the program.
void run_list(const char* list) {
    const std::string lines = read_list(list);
    std::string_view rest = lines;
    bool all_ran = true;
    while (!rest.empty()) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        const auto first_tab = line.find('\t');
        const auto second_tab = line.find('\t', first_tab + 1);
        if (second_tab == std::string_view::npos) {
            all_ran = all_ran && line.empty();
            continue;
        }
        const std::string input{line.substr(first_tab + 1, second_tab - first_tab - 1)};
        const std::string prefix{line.substr(second_tab + 1)};
        const pid_t child = fork();
        if (child == 0) {
            if (!redirect(input, prefix)) {
                _exit(127);
            }
            alarm(time_limit_seconds);
            return;
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) {
            all_ran = false;
            continue;
        }
        write_status(prefix, status);
    }
    _exit(all_ran ? 0 : 1);
}

__attribute__((constructor)) void start_batch() {
    if (const char* list = std::getenv("BATCH_LIST")) {
        run_list(list);
        unsetenv("BATCH_LIST");
        unsetenv("LD_PRELOAD");
    }
}

}  // namespace
