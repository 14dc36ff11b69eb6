// Replays a fuzz target without the fuzzer: first the seeds that its writers make, then every file of the folders
// and the files named on the command line. With --write-seeds FOLDER it only writes the seeds there, for a fuzzer to
// start from.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "support/Target.h"

namespace {

namespace fs = std::filesystem;

fuzzing::Bytes ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return fuzzing::Bytes(std::istreambuf_iterator<char>(file), {});
}

void Feed(const fuzzing::Bytes& input)
{
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

/// The files of a folder in the order of their names, or the file itself.
std::vector<fs::path> FilesOf(const fs::path& place)
{
    std::vector<fs::path> files;
    if (fs::is_directory(place)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(place)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    } else if (fs::is_regular_file(place)) {
        files.push_back(place);
    }
    std::ranges::sort(files);
    return files;
}

int WriteSeeds(const fs::path& folder)
{
    fs::create_directories(folder);
    int number = 0;
    for (const fuzzing::Bytes& seed : FuzzSeeds()) {
        char name[32];
        std::snprintf(name, sizeof name, "seed-%03d", number++);
        std::ofstream file(folder / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
            return 1;
        }
    }
    std::printf("%d seeds written to %s\n", number, folder.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--write-seeds")
        return WriteSeeds(argv[2]);

    int fed = 0;
    for (const fuzzing::Bytes& seed : FuzzSeeds()) {
        Feed(seed);
        ++fed;
    }
    for (int argument = 1; argument < argc; ++argument) {
        for (const fs::path& file : FilesOf(argv[argument])) {
            Feed(ReadFile(file));
            ++fed;
        }
    }
    std::printf("replayed %d inputs\n", fed);
    return fed > 0 ? 0 : 1;
}
