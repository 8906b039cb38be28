// Removal of an installed tree: 5,000 small files in 500 folders below the build folder, made
// afresh before each run (not timed), removed by the uninstall's tree removal and by "rm -rf"
// run as a child process. The child's work is not CPU time of this process: read the
// wall-clock ratio.
#include "ZrProcessStepTools.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 5000;

fs::path benchRoot()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "ZrRemoveTreeBenchmark-data";
}

void makeTree(const fs::path &root)
{
    fs::remove_all(root);
    const std::string content(512, 'x');
    for (int i = 0; i < kFiles; ++i) {
        const fs::path file = root / ("d" + std::to_string(i / 100)) / ("s" + std::to_string(i / 10 % 10))
                              / ("f" + std::to_string(i) + ".dat");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
}

void runChild(const char *program, const std::string &argument)
{
    std::string flag = "-rf";
    std::string path = argument;
    char *argv[] = {const_cast<char *>(program), flag.data(), path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return;
    int status = 0;
    waitpid(pid, &status, 0);
}

void RemoveTree_ours(benchmark::State &state)
{
    const fs::path root = benchRoot() / "tree";
    for (auto _ : state) {
        state.PauseTiming();
        makeTree(root);
        state.ResumeTiming();
        ZrProcessStepTools::removeTree(QString::fromStdString(root.string()), [](const QString &) { return false; });
    }
    if (fs::exists(root))
        state.SkipWithError("tree not removed");
}

void RemoveTree_reference(benchmark::State &state)
{
    const fs::path root = benchRoot() / "tree";
    for (auto _ : state) {
        state.PauseTiming();
        makeTree(root);
        state.ResumeTiming();
        runChild("rm", root.string());
    }
    if (fs::exists(root))
        state.SkipWithError("tree not removed");
}

} // namespace

BENCHMARK(RemoveTree_ours)->Name("RemoveTree/ours")->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(RemoveTree_reference)->Name("RemoveTree/reference-rm")->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);
