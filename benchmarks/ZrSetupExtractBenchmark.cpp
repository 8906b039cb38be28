// Extraction of Setup.dat archives (one 256 MiB file; 10,000 small files) by the installer's
// extractor against `tar -xzf` of the same .tar.gz as a child process, both from the page cache;
// and the MD5 of a 1 GiB Setup.dat as the wizard's check computes it against md5sum.
#include "ZrCryptographicHash.h"
#include "ZrMd5sumReference.h"
#include "ZrSetupDataLocation.h"
#include "ZrTarFileExtractor.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

// Compares unpacking and hashing done inside this process with the command-line tools on the same
// files. The extraction pair shares fixtures built once: a generated tree is packed by tar, and a
// Python script wraps that archive into Setup.dat. Each iteration then unpacks into an emptied
// folder, with the clearing left out of the timing. The hash pair shares one file of random data
// instead and does not need the fixtures.
extern char **environ;

namespace {

// An empty folder marks a fixture that could not be made; the extraction benchmarks test it before
// anything else.
struct Fixture
{
    QString folder; // holds Setup.dat
    QString archive; // the same archive as .tar.gz
    QString name;
};

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // -1 waits without a time limit. A program that could not be started makes waitForFinished()
    // return false, so its exit status is not looked at.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Text-like data that gzip shrinks to about half.
QByteArray someData(int size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so archive sizes and timings stay
    // comparable.
    QRandomGenerator generator(seed);
    // Sixteen letters, 'a' to 'p', carry 4 bits of information in each 8-bit byte, hence the
    // shrinking to about half.
    for (int i = 0; i < size; ++i)
        data[i] = char('a' + generator.bounded(16));
    return data;
}

Fixture makeFixture(const QString &name, bool large)
{
    // Static, because both fixtures live in it and their files must last until the benchmarks are
    // done.
    static QTemporaryDir dir;
    Fixture fixture;
    const QString base = dir.filePath(name);
    const QString tree = base + "/tree/" + name;
    QDir().mkpath(tree);
    if (large) {
        QFile file(tree + "/big.bin");
        if (!file.open(QIODevice::WriteOnly))
            return fixture;
        const QByteArray block = someData(4 * 1024 * 1024, 1);
        // 64 blocks of 4 MiB make 256 MiB. The blocks differ only in their first byte, but gzip
        // looks back no further than 32 KiB, so it cannot shorten a block by pointing to the one
        // before.
        for (int i = 0; i < 64; ++i) {
            QByteArray copy = block;
            copy[0] = char(i);
            file.write(copy);
        }
    } else {
        const QByteArray data = someData(1000, 2);
        // 100 files go into each of 100 folders, and the first file of a folder creates it. File
        // 250 becomes d2/f250.txt with bytes 50 to 949 of data; the largest offset, 99, still
        // leaves the full 900 bytes.
        for (int i = 0; i < 10000; ++i) {
            const QString folder = tree + QString("/d%1").arg(i / 100);
            if (i % 100 == 0)
                QDir().mkpath(folder);
            QFile file(folder + QString("/f%1.txt").arg(i));
            if (!file.open(QIODevice::WriteOnly))
                return fixture;
            file.write(data.mid(i % 100, 900));
        }
    }
    const QString archive = base + "/archive.tar.gz";
    // Sorted names, zero owners and a zero time stamp keep the archive independent of the user and
    // the time of the run. -C makes the entry paths start with the fixture's name.
    if (!runTool("tar", {"--format=gnu", "--sort=name", "--owner=0", "--group=0", "--numeric-owner", "--mtime=@0",
                         "-czf", archive, "-C", base + "/tree", name}))
        return fixture;
    // The archive is stored under the fixture's name, which extract_ours later passes to
    // extract().
    if (!runTool("python3", {QString::fromUtf8(ZR_PACK_SETUP_DATA_SCRIPT), base + "/Setup.dat", name + "=" + archive}))
        return fixture;
    // Filled in only after every step has succeeded, so each early return hands back an empty
    // fixture.
    fixture.folder = base;
    fixture.archive = archive;
    fixture.name = name;
    return fixture;
}

const Fixture &fixture(bool large)
{
    // The first call builds both fixtures, whichever size it asks for, before that benchmark's
    // timed loop begins.
    static const Fixture big = makeFixture("Large", true);
    static const Fixture small = makeFixture("Small", false);
    return large ? big : small;
}

QString freshTarget(const Fixture &f)
{
    const QString target = f.folder + "/out";
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    return target;
}

void extract_ours(benchmark::State &state, bool large)
{
    const Fixture &f = fixture(large);
    if (f.folder.isEmpty()) {
        state.SkipWithError("cannot make the archive");
        return;
    }
    // A process-wide setting that is cleared after the loop. A failure inside the loop therefore
    // uses break, not return, so that the clearing still happens.
    setSetupDataFolderForTests(f.folder);
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = freshTarget(f);
        state.ResumeTiming();
        ZrTarFileExtractor extractor(nullptr);
        // open() returns a true value on failure, and extract() then does not run. Opening the
        // archive counts towards the measured time.
        if (extractor.open() || extractor.extract(f.name, target) != ZrFileExtractor::ecNoError) {
            state.SkipWithError("extraction failed");
            break;
        }
    }
    setSetupDataFolderForTests(QString());
}

// The child's work is not CPU time of this process, so the parent polls without sleeping.
void extract_reference(benchmark::State &state, bool large)
{
    const Fixture &f = fixture(large);
    if (f.folder.isEmpty()) {
        state.SkipWithError("cannot make the archive");
        return;
    }
    // argv points into these two byte arrays, so they must stay alive and unchanged while children
    // are started.
    const QByteArray archive = QFile::encodeName(f.archive);
    // Must name the same folder that freshTarget() empties and creates.
    const QByteArray target = QFile::encodeName(f.folder + "/out");
    char program[] = "tar";
    char extract[] = "-xzf";
    char change[] = "-C";
    char *const argv[] = {program, extract, const_cast<char *>(archive.constData()), change,
                          const_cast<char *>(target.constData()), nullptr};
    for (auto _ : state) {
        state.PauseTiming();
        freshTarget(f);
        state.ResumeTiming();
        pid_t pid = 0;
        if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start tar");
            break;
        }
        int status = 0;
        // With WNOHANG waitpid() returns 0 while tar is still running. Spinning on it uses CPU
        // time for as long as the child works, and CPU time is what these benchmarks are measured
        // by.
        while (waitpid(pid, &status, WNOHANG) == 0) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tar failed");
            break;
        }
    }
}

constexpr qint64 HashFileSize = qint64(1024) * 1024 * 1024;

const QString &hashFile()
{
    static QTemporaryDir dir;
    // The lambda runs once, on the first call. Its result is kept even when it is the empty path
    // of a failure, so writing is not tried again.
    static const QString path = [] {
        const QString filePath = dir.filePath(QStringLiteral("Setup.dat"));
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(1024);
        // 1024 blocks of 1 MiB reach the size exactly, each filled with 262,144 new 32-bit
        // numbers.
        for (qint64 written = 0; written < HashFileSize; written += block.size()) {
            generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
            if (file.write(block) != block.size())
                return QString();
        }
        return filePath;
    }();
    return path;
}

void hash_ours(benchmark::State &state)
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    // All are static because the library may call this function several times and a process can
    // have only one application object.
    static int argc = 1;
    static char name[] = "ZrSetupExtractBenchmark";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    const QString &path = hashFile();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the test file");
        return;
    }
    ZrCryptographicHash hash(ZrCryptographicHash::Md5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hash.hashFileSync(path, 4096));
        // No event loop runs here, so events posted to this thread would otherwise pile up from
        // one iteration to the next.
        QCoreApplication::sendPostedEvents();
    }
    state.SetBytesProcessed(state.iterations() * HashFileSize);
}

void hash_reference(benchmark::State &state)
{
    ZrBench::md5sumReference(state, hashFile(), HashFileSize);
}

} // namespace

BENCHMARK(hash_ours)->Name("HashSetupData1GiB/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(hash_reference)->Name("HashSetupData1GiB/reference")->Unit(benchmark::kMillisecond);
// The last argument becomes the function's large parameter; the middle one only labels the case,
// and Name() replaces that label.
BENCHMARK_CAPTURE(extract_ours, large, true)->Name("ExtractSetup256MiBFile/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(extract_reference, large, true)
    ->Name("ExtractSetup256MiBFile/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(extract_ours, small, false)->Name("ExtractSetup10000Files/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(extract_reference, small, false)
    ->Name("ExtractSetup10000Files/reference")
    ->Unit(benchmark::kMillisecond);
