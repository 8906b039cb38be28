// MD5 of a 256 MiB file: ZrCryptographicHash on the caller's thread with the installer's
// chunk size against md5sum run as a child process on the same file, both from the page cache.
#include "ZrCryptographicHash.h"
#include "ZrMd5sumReference.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr qint64 kFileSize = qint64(256) * 1024 * 1024;
constexpr int kChunkSize = 4096;

// Reports of the synchronous hash are queued to the caller's thread; an application object
// gives that thread an event dispatcher to deliver them.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "ZrFileHashBenchmark";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

const QString &testFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString filePath = dir.filePath(QStringLiteral("data.bin"));
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(256);
        for (qint64 written = 0; written < kFileSize; written += block.size()) {
            generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
            if (file.write(block) != block.size())
                return QString();
        }
        return filePath;
    }();
    return path;
}

void hashFile_ours(benchmark::State &state)
{
    ensureApplication();
    const QString &path = testFile();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the test file");
        return;
    }
    ZrCryptographicHash hash(ZrCryptographicHash::Md5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hash.hashFileSync(path, kChunkSize));
        QCoreApplication::sendPostedEvents();
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void hashFile_reference(benchmark::State &state)
{
    ZrBench::md5sumReference(state, testFile(), kFileSize);
}

} // namespace

BENCHMARK(hashFile_ours)->Name("HashFileMd5256MiB/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(hashFile_reference)->Name("HashFileMd5256MiB/reference")->Unit(benchmark::kMillisecond);
