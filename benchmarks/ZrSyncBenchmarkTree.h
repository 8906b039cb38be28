#pragma once
// Shared by the synchronisation benchmarks: the tree of 5,000 files, about 1 GiB, and the
// reference tools run as child processes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace ZrSyncBench {

namespace fs = std::filesystem;

constexpr int kFiles = 5000;

// 50 files of 8 MiB, 450 of 1 MiB and 4,500 of 1 to 79 KiB: about 1 GiB.
inline size_t fileSize(int index)
{
    if (index % 100 == 0)
        return size_t(8) << 20;
    if (index % 10 == 0)
        return size_t(1) << 20;
    return size_t(1 + index % 79) << 10;
}

// A folder of the given name beside the program's folder, below the build folder.
inline fs::path dataFolder(const char *name)
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / name;
}

// Writes the tree's files of random content, file i at fileFor(i); the bytes written.
inline int64_t writeTree(const std::function<fs::path(int)> &fileFor)
{
    std::mt19937_64 random(5000);
    std::vector<uint64_t> block((size_t(8) << 20) / sizeof(uint64_t));
    int64_t bytes = 0;
    for (int i = 0; i < kFiles; ++i) {
        const fs::path file = fileFor(i);
        fs::create_directories(file.parent_path());
        const size_t size = fileSize(i);
        for (size_t w = 0; w < size / sizeof(uint64_t); ++w)
            block[w] = random();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(block.data()), size);
        bytes += int64_t(size);
    }
    return bytes;
}

// Runs the program (looked up in PATH) with its arguments and waits; true when it exits with 0.
inline bool run(std::vector<std::string> arguments)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) { }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace ZrSyncBench
