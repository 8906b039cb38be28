// The local synchronisation step of a workstation with its share check: a share of 5,000 files,
// about 1 GiB, in the build folder (with the server's folders and programs, which are left
// out), copied as the workstation install page copies it and by rsync with the same excludes,
// as child processes on the same tree, all from the page cache. First run into an empty
// target; rerun onto a complete target, where every file is copied again, as
// "rsync --ignore-times" does (plain "rsync -a" skips unchanged files: for information).
// The counter share_check_pct is the share check's part of the step's time.
// The children's work is not CPU time of this process: read the wall-clock ratios.
#include "SyncFileOperations.h"
#include "ZrSyncBenchmarkTree.h"
#include "ZrWorkstationInstallPage.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace fs = std::filesystem;

namespace {

using ZrSyncBench::run;

// Every 250th file of the tree lies in a folder of the server's own.
const char *const s_serverFolders[] = {"Firebird", "Firebird_3_0", "Updates", "Import", "Backend"};
const char *const s_serverFiles[] = {"uninstall", "WorkstationSetup", "WorkstationSetup.ini", "CorvellaFindServer"};

class BenchTree
{
public:
    BenchTree()
        : m_root(ZrSyncBench::dataFolder("ZrWorkstationSyncBenchmark-data"))
    {
        fs::remove_all(m_root);
        m_bytes = ZrSyncBench::writeTree([this](int i) {
            const fs::path folder = i % 250 == 7 ? share() / s_serverFolders[i / 250 % 5]
                                                 : share() / ("d" + std::to_string(i / 100)) / ("s" + std::to_string(i / 10 % 10));
            return folder / ("f" + std::to_string(i) + ".bin");
        });
        for (const char *name : s_serverFiles)
            std::ofstream(share() / name) << name;
        fs::permissions(share(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                     | fs::perms::others_read | fs::perms::others_exec);
    }
    ~BenchTree() { fs::remove_all(m_root); }

    fs::path share() const { return m_root / "share"; }
    fs::path target() const { return m_root / "target"; }
    int64_t bytes() const { return m_bytes; }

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

QString text(const fs::path &path)
{
    return QString::fromStdWString(Sync::fromFileSystemPath(path));
}

std::vector<std::string> rsync(std::vector<std::string> options)
{
    options.insert(options.begin(), "rsync");
    for (const char *name : s_serverFolders)
        options.push_back(std::string("--exclude=/") + name + "/");
    for (const char *name : s_serverFiles)
        options.push_back(std::string("--exclude=/") + name);
    options.push_back(tree().share().string() + "/");
    options.push_back(tree().target().string() + "/");
    return options;
}

bool ours()
{
    ZrSyncFailures failures;
    const QString refusal = synchroniseProgramShare(text(tree().share()), text(tree().target()), {}, failures);
    return refusal.isEmpty() && failures.count == 0 && fs::exists(tree().target() / "d49/s9/f4999.bin")
        && !fs::exists(tree().target() / "Updates") && !fs::exists(tree().target() / "uninstall");
}

bool rsyncArchive()
{
    return run(rsync({"-a"}));
}

bool rsyncIgnoreTimes()
{
    return run(rsync({"-a", "--ignore-times"}));
}

void measure(benchmark::State &state, bool fresh, bool (*copy)())
{
    if (!fresh) {
        tree().emptyTarget();
        run(rsync({"-a"}));
    }
    double checkSeconds = 0;
    double wholeSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh)
            tree().emptyTarget();
        if (copy == ours) {
            // The check alone, timed apart; the step below makes it again.
            Sync::IgnoreList list;
            fillIgnoreList(tree().share().wstring(), list);
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(shareRefusal(tree().share().wstring(), list));
            checkSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const bool copied = copy();
        state.PauseTiming();
        wholeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
        if (!copied) {
            state.SkipWithError("the copy failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * tree().bytes());
    if (copy == ours && wholeSeconds > 0)
        state.counters["share_check_pct"] = 100 * checkSeconds / wholeSeconds;
}

void registerBenchmarks()
{
    const struct
    {
        const char *name;
        bool fresh;
        bool (*copy)();
    } runs[] = {
        {"WorkstationSyncFirstRun/ours", true, ours},
        {"WorkstationSyncFirstRun/reference-rsync", true, rsyncArchive},
        {"WorkstationSyncRerun/ours", false, ours},
        {"WorkstationSyncRerun/reference-rsync-ignore-times", false, rsyncIgnoreTimes},
        {"WorkstationSyncRerunInformation/rsync", false, rsyncArchive},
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
