// Replays fuzz inputs without libFuzzer, so that the properties a fuzz target checks run as an
// ordinary test in every build. Each argument is an input file or a corpus folder; every file is
// passed once to the target, in name order, each in a buffer of exactly its size so that the
// sanitizers see a read past its end. A property that does not hold aborts the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The file itself, or the files in the folder in name order.
std::vector<fs::path> inputs_at(const fs::path& path) {
    if (!fs::is_directory(path)) {
        return {path};
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool replay(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        static_cast<void>(std::fputs(("cannot read " + file.string() + "\n").c_str(), stderr));
        return false;
    }
    const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(stream)),
                                          std::istreambuf_iterator<char>());
    // Named before it runs, so that a run that aborts shows which input it was.
    static_cast<void>(std::puts(file.string().c_str()));
    static_cast<void>(std::fflush(stdout));
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputs_at(argv[i])) {
            if (!replay(file)) {
                return 1;
            }
            ++replayed;
        }
    }
    static_cast<void>(std::puts((std::to_string(replayed) + " inputs replayed").c_str()));
    // No input at all is a corpus gone missing, not a pass.
    return replayed > 0 ? 0 : 1;
}
