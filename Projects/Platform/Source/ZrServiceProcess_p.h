#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <sys/types.h>
#include <vector>

// The processes behind emulated services: started detached, recognised again by pid and
// start time, stopped with SIGTERM and, when that is ignored, SIGKILL.
namespace ZrServiceProcess {

struct LaunchSpec
{
    QByteArray program;          // the file to execute
    QList<QByteArray> arguments; // argv, the program name first
    QList<QByteArray> environment;
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

// The identity of this boot, so that a pid recorded before a reboot is not taken for alive.
QString bootId();

// Whether the process runs (not a zombie) and is the one that started at startTicks.
bool isAlive(uint32_t pid, uint64_t startTicks);

// Starts the program in a session of its own, detached from the caller (its parent is not
// the caller, stdin/stdout/stderr are /dev/null, no descriptor of the caller is inherited).
// Returns a Windows error code; on success the pid and the start time in clock ticks.
uint32_t launch(const LaunchSpec &spec, uint32_t *pid, uint64_t *startTicks);

// Sends SIGTERM to the process (to its process group while it leads one) and leaves a
// detached watcher that sends SIGKILL when the process still runs after killDelayMs.
// Returns a Windows error code (5 when the process may not be signalled).
uint32_t terminate(uint32_t pid, uint64_t startTicks, int killDelayMs);

// SIGKILL at once, to the process group while the process leads one.
void kill(uint32_t pid, uint64_t startTicks);

} // namespace ZrServiceProcess
