// Starts many Windows programs one after the other from one start under Wine, each a process of
// its own with its standard streams on files, so that a comparison of thousands of dialogues
// pays for Wine's own start once instead of for every dialogue.
// LIST has a line per start: the program, the file its standard input reads and a prefix,
// separated by tabs, as Linux paths (Wine's drive Z: is the Linux root). The program's standard
// output goes to PREFIX.out, its standard error to PREFIX.err and its exit code, in decimal, to
// PREFIX.status; a program still running after a minute is ended and gets -1.
// Usage: wine windows_batch.exe LIST
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr DWORD time_limit_ms = 60'000;

std::wstring windows_path(std::string_view linux_path) {
    std::string path = "Z:";
    for (const char c : linux_path) {
        path += c == '/' ? '\\' : c;
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return wide;
}

HANDLE inheritable_file(const std::wstring& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ,
                       &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The program's exit code, or -1 when it could not be started or did not end in time.
long long run(const std::wstring& program, HANDLE input, HANDLE output, HANDLE error) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    std::wstring command_line = L"\"" + program + L"\"";
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process) == 0) {
        return -1;
    }
    long long status = -1;
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, time_limit_ms) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    } else if (GetExitCodeProcess(process.hProcess, &code) != 0) {
        status = code;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

bool run_line(const std::string& line) {
    const auto first_tab = line.find('\t');
    const auto second_tab = line.find('\t', first_tab + 1);
    if (first_tab == std::string::npos || second_tab == std::string::npos) {
        return false;
    }
    const std::string_view text = line;
    const std::string prefix{text.substr(second_tab + 1)};
    const HANDLE input = inheritable_file(
        windows_path(text.substr(first_tab + 1, second_tab - first_tab - 1)), false);
    const HANDLE output = inheritable_file(windows_path(prefix + ".out"), true);
    const HANDLE error = inheritable_file(windows_path(prefix + ".err"), true);
    const bool opened = input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
                        error != INVALID_HANDLE_VALUE;
    const long long status =
        opened ? run(windows_path(text.substr(0, first_tab)), input, output, error) : -1;
    for (const HANDLE handle : {input, output, error}) {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    if (FILE* file = _wfopen(windows_path(prefix + ".status").c_str(), L"w")) {
        std::fprintf(file, "%lld\n", status);
        std::fclose(file);
    }
    return opened;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: windows_batch.exe LIST\n", stderr);
        return 2;
    }
    FILE* list = _wfopen(windows_path(argv[1]).c_str(), L"rb");
    if (list == nullptr) {
        std::fprintf(stderr, "windows_batch.exe: cannot read %s\n", argv[1]);
        return 2;
    }
    bool all_ran = true;
    std::string line;
    for (int c = 0; c != EOF;) {
        c = std::fgetc(list);
        if (c != '\n' && c != EOF) {
            line += static_cast<char>(c);
        } else if (!line.empty()) {
            if (!run_line(line)) {
                std::fprintf(stderr, "windows_batch.exe: cannot run %s\n", line.c_str());
                all_ran = false;
            }
            line.clear();
        }
    }
    std::fclose(list);
    return all_ran ? 0 : 1;
}
