// The directory synchronisation of a workstation's program copy: a tree of 5,000 files, 1 GiB
// in all, in the build folder, copied by Sync::Synchronisation and by rsync and cp run as child
// processes on the same tree, all from the page cache. First run into an empty target; rerun
// onto a complete target, where the synchronisation rewrites every file through a temporary
// file, as "rsync --ignore-times" does (plain "rsync -a" skips unchanged files: for information).
// The children's work is not CPU time of this process: read the wall-clock ratios.
#include "SyncSynchronisation.h"
#include "ZrSyncBenchmarkTree.h"

#include <benchmark/benchmark.h>

namespace fs = std::filesystem;

namespace {

using ZrSyncBench::run;

// Source and target below the build folder; removed when the program ends.
class BenchTree
{
public:
    BenchTree()
        : m_root(ZrSyncBench::dataFolder("ZrSyncBenchmark-data"))
    {
        fs::remove_all(m_root);
        m_bytes = ZrSyncBench::writeTree([this](int i) {
            return source() / ("d" + std::to_string(i / 100)) / ("s" + std::to_string(i / 10 % 10))
                   / ("f" + std::to_string(i) + ".bin");
        });
    }
    ~BenchTree() { fs::remove_all(m_root); }

    fs::path source() const { return m_root / "source"; }
    int64_t bytes() const { return m_bytes; }
    fs::path target() const { return m_root / "target"; }

    void emptyTarget() const
    {
        fs::remove_all(target());
        fs::create_directories(target());
    }

private:
    fs::path m_root;
    int64_t m_bytes = 0;
};

const BenchTree &tree()
{
    static const BenchTree instance;
    return instance;
}

void synchronise()
{
    Sync::Configuration configuration;
    configuration.setSourceDirectory(Sync::fromFileSystemPath(tree().source()));
    configuration.setTargetDirectory(Sync::fromFileSystemPath(tree().target()));
    Sync::Synchronisation sync(std::move(configuration));
    sync.setErrorHandler(
        [](const Sync::Exceptions::Synchronisation &) { return Sync::ErrorReaction::Abort; });
    sync.execute();
}

std::vector<std::string> rsync(std::vector<std::string> options)
{
    options.insert(options.begin(), "rsync");
    options.push_back(tree().source().string() + "/");
    options.push_back(tree().target().string() + "/");
    return options;
}

std::vector<std::string> cp()
{
    return {"cp", "-a", tree().source().string() + "/.", tree().target().string() + "/"};
}

// Runs the copy once per iteration, into an empty target when fresh, else onto a complete one.
void measure(benchmark::State &state, bool fresh, bool (*copy)())
{
    if (!fresh) {
        tree().emptyTarget();
        run(cp());
    }
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            tree().emptyTarget();
            state.ResumeTiming();
        }
        if (!copy()) {
            state.SkipWithError("the copy failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * tree().bytes());
}

bool ours()
{
    synchronise();
    return fs::exists(tree().target() / "d49/s9/f4999.bin");
}

bool rsyncArchive()
{
    return run(rsync({"-a"}));
}

bool rsyncIgnoreTimes()
{
    return run(rsync({"-a", "--ignore-times"}));
}

bool cpArchive()
{
    return run(cp());
}

void registerBenchmarks()
{
    const struct
    {
        const char *name;
        bool fresh;
        bool (*copy)();
    } runs[] = {
        {"SyncFirstRun/ours", true, ours},
        {"SyncFirstRun/reference-rsync", true, rsyncArchive},
        {"SyncFirstRun/reference-cp", true, cpArchive},
        {"SyncRerun/ours", false, ours},
        {"SyncRerun/reference-rsync-ignore-times", false, rsyncIgnoreTimes},
        {"SyncRerun/reference-rsync", false, rsyncArchive},
    };
    for (const auto &r : runs) {
        benchmark::RegisterBenchmark(r.name, measure, r.fresh, r.copy)
            ->UseRealTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const int registered = (registerBenchmarks(), 0);

} // namespace
