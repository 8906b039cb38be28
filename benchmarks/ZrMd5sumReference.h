#pragma once

// The reference of the MD5 benchmarks: md5sum over the file, once per iteration.

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace ZrBench {

// The child's work is not CPU time of this process, so the parent polls without sleeping:
// its CPU time, which the ratio compares, then equals the child's wall-clock time.
inline void md5sumReference(benchmark::State &state, const QString &path, std::int64_t fileSize)
{
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the test file");
        return;
    }
    const QByteArray file = QFile::encodeName(path);
    char program[] = "md5sum";
    char *const argv[] = {program, const_cast<char *>(file.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start md5sum");
            break;
        }
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("md5sum failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetBytesProcessed(state.iterations() * fileSize);
}

} // namespace ZrBench
