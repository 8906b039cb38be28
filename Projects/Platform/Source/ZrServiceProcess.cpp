/*
 * Starts, recognises and stops background processes through plain Linux calls. A process is known
 * by its pid together with its start tick from /proc, so launch() hands both back and the stopping
 * calls compare both before they signal. launch() forks twice and talks to the grandchild over two
 * pipes: the pid comes up, a go byte goes down, and then an errno or end-of-file tells how exec
 * went. terminate() sends SIGTERM and leaves the wait for SIGKILL to another detached process, so
 * that the caller is not held up for the delay.
 */
#include "ZrServiceProcess_p.h"

#include "ZrWindowsError.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint32_t kErrorBadExeFormat = 193;

// Everything below up to launch() runs between fork and exec (or in a forked watcher) and
// therefore uses only async-signal-safe calls: no allocation, no locks, no stdio.

struct Stat
{
    char state = 0;
    long processGroup = 0;
    unsigned long long startTicks = 0;
};

// Collects the digits from the last to the first and copies them back reversed: 407 is gathered as
// 7, 0, 4 and written as 407. Zero still yields one digit. Moves out past the text and writes no
// terminator; the caller provides the room.
void appendNumber(char *&out, unsigned long value)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        *out++ = digits[--n];
}

// True only when field 22 was reached, so a short or unreadable entry never passes for a complete
// one.
bool readStat(uint32_t pid, Stat *stat)
{
    char path[40] = "/proc/";
    char *end = path + 6;
    appendNumber(end, pid);
    // Six bytes, so that the terminating null comes along.
    std::memcpy(end, "/stat", 6);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[1024];
    ssize_t length;
    do {
        length = ::read(fd, buffer, sizeof buffer - 1);
    } while (length < 0 && errno == EINTR);
    ::close(fd);
    if (length <= 0)
        return false;
    buffer[length] = '\0';
    // The command name may hold blanks and parentheses: the fields start after the last ')'.
    char *p = nullptr;
    for (char *q = buffer; *q; ++q) {
        if (*q == ')')
            p = q;
    }
    if (!p)
        return false;
    // Field 3 is the state, 5 the process group, 22 the start time in clock ticks.
    int field = 2;
    ++p;
    while (*p) {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        ++field;
        if (field == 3) {
            stat->state = *p;
        } else if (field == 5 || field == 22) {
            unsigned long long value = 0;
            bool negative = *p == '-';
            if (negative)
                ++p;
            for (; *p >= '0' && *p <= '9'; ++p)
                value = value * 10 + unsigned(*p - '0');
            if (field == 5)
                stat->processGroup = negative ? -long(value) : long(value);
            else {
                stat->startTicks = value;
                return true;
            }
        }
        while (*p && *p != ' ')
            ++p;
    }
    return false;
}

// Pid 0 is refused up front because kill() would take it for the caller's own process group.
bool aliveRaw(uint32_t pid, uint64_t startTicks)
{
    Stat stat;
    if (pid == 0 || !readStat(pid, &stat))
        return false;
    // A zombie has ended; nobody may reap it when its parent is gone.
    return stat.state != 'Z' && stat.state != 'X' && stat.startTicks == startTicks;
}

// The group while the process leads one (the service's session), else the process alone.
pid_t signalTarget(uint32_t pid)
{
    // Pid 700 leading group 700 gives -700, which kill() takes as the whole group. When the entry
    // cannot be read the plain pid is used.
    Stat stat;
    if (readStat(pid, &stat) && stat.processGroup == long(pid))
        return -pid_t(pid);
    return pid_t(pid);
}

void sleepMs(long ms)
{
    timespec delay{ms / 1000, (ms % 1000) * 1000000L};
    // nanosleep leaves the remaining time in the same structure, so an interrupted sleep resumes
    // instead of starting over.
    while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
}

// The monotonic clock does not jump when the wall clock is set, which would stretch or cut the
// watcher's delay.
long long monotonicMs()
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void closeFrom(unsigned int first)
{
    ::syscall(SYS_close_range, first, ~0U, 0);
}

void nullStdio()
{
    // Opened without O_CLOEXEC: when a standard descriptor was closed, the new one may land on 0,
    // 1 or 2 itself, is kept there and has to survive exec. Only a number above 2 is surplus and
    // closed at the end.
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0)
        return;
    for (int fd = 0; fd < 3; ++fd) {
        if (null != fd)
            ::dup2(null, fd);
    }
    if (null > 2)
        ::close(null);
}

// Ignored signals and the signal mask survive exec, so without this a caller that ignores or
// blocks SIGTERM would start services that do the same. The calls for SIGKILL and SIGSTOP fail,
// which does no harm.
void resetSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool writeAll(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Returns fewer bytes than asked for only at end-of-file, and -1 on an error. launch() relies on
// this to tell a closed pipe (0) from a delivered errno.
ssize_t readAll(int fd, void *data, size_t size)
{
    char *p = static_cast<char *>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

// Runs in the grandchild made by terminate() and never returns. It looks every 100 ms and ends
// early once the process is gone; with a delay of 250 it looks at about 0, 100 and 200 ms and
// decides at about 300. A delay of 0 goes straight to the last check.
[[noreturn]] void runWatcher(uint32_t pid, uint64_t startTicks, int killDelayMs)
{
    ::setsid();
    closeFrom(0);
    nullStdio();
    const long long deadline = monotonicMs() + killDelayMs;
    while (monotonicMs() < deadline) {
        if (!aliveRaw(pid, startTicks))
            ::_exit(0);
        sleepMs(100);
    }
    if (aliveRaw(pid, startTicks))
        ::kill(signalTarget(pid), SIGKILL);
    ::_exit(0);
}

// Forks twice so that the grandchild belongs to init (or the nearest subreaper), never to
// the caller, and returns after the intermediate child has been reaped.
template <typename Body>
bool forkDetached(Body body)
{
    // True says only that the grandchild was forked, not how its body fared. A body that returns
    // still meets _exit, so no forked copy runs on into the caller's code.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            body();
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The pointers lead into the byte arrays themselves, so the list must outlive the result and stay
// unchanged. The closing null is the end mark execve needs.
std::vector<char *> pointers(QList<QByteArray> &texts)
{
    std::vector<char *> result;
    for (QByteArray &text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

uint32_t execError(int errnum)
{
    return errnum == ENOEXEC ? kErrorBadExeFormat : ZrWindowsError::fromErrno(errnum);
}

} // namespace

QString ZrServiceProcess::bootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll().trimmed());
}

bool ZrServiceProcess::isAlive(uint32_t pid, uint64_t startTicks)
{
    return aliveRaw(pid, startTicks);
}

// The pid and start time are filled in before the outcome of exec is known, so they count only
// when the result is Success.
uint32_t ZrServiceProcess::launch(const LaunchSpec &spec, uint32_t *pid, uint64_t *startTicks)
{
    // Everything the child needs is prepared here: after fork it may not allocate.
    QByteArray program = spec.program;
    QList<QByteArray> arguments = spec.arguments;
    QList<QByteArray> environment = spec.environment;
    std::vector<char *> argv = pointers(arguments);
    std::vector<char *> envp = pointers(environment);
    const std::vector<gid_t> groups = spec.groups;

    int status[2]; // grandchild -> caller: its pid, then errno when exec fails
    int go[2];     // caller -> grandchild: one byte once its start time is recorded
    // O_CLOEXEC carries the success signal: a successful exec closes the grandchild's end of the
    // status pipe, and the caller reads end-of-file.
    if (::pipe2(status, O_CLOEXEC) != 0)
        return ZrWindowsError::fromErrno(errno);
    if (::pipe2(go, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(status[0]);
        ::close(status[1]);
        return ZrWindowsError::fromErrno(error);
    }

    // setsid makes the grandchild leader of a group numbered like its own pid, which is what
    // signalTarget() looks for later.
    const bool forked = forkDetached([&]() {
        ::setsid();
        const pid_t self = ::getpid();
        ::close(status[0]);
        ::close(go[1]);
        if (!writeAll(status[1], &self, sizeof self))
            ::_exit(126);
        char byte = 0;
        if (readAll(go[0], &byte, 1) != 1)
            ::_exit(126); // the caller went away before recording the service
        // The status pipe becomes descriptor 3 (close-on-exec); everything else goes.
        int report = status[1];
        // dup3 fails when both numbers are equal, hence the test. The go pipe has done its work by
        // now, so descriptor 3 may be overwritten even if it was that pipe.
        if (report != 3) {
            report = ::dup3(status[1], 3, O_CLOEXEC);
            if (report < 0)
                ::_exit(126);
        }
        closeFrom(4);
        nullStdio();
        resetSignals();
        ::umask(022);
        int error = 0;
        if (::chdir("/") != 0)
            error = errno;
        // The user changes last, because setgroups and setgid need the privileges that setuid
        // gives up. The first failing call ends the chain, so errno is its own.
        if (!error && spec.switchUser
            && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(spec.gid) != 0 || ::setuid(spec.uid) != 0))
            error = errno;
        if (!error) {
            ::execve(program.constData(), argv.data(), envp.data());
            // execve comes back only when it failed.
            error = errno;
        }
        writeAll(report, &error, sizeof error);
        ::_exit(127);
    });
    ::close(status[1]);
    ::close(go[0]);

    // The caller's copy of the status pipe's write end is closed by now; were it open, the reads
    // below would never see end-of-file.
    uint32_t code = ZrWindowsError::Success;
    pid_t child = 0;
    if (!forked || readAll(status[0], &child, sizeof child) != ssize_t(sizeof child)) {
        code = ZrWindowsError::NotEnoughMemory;
    } else {
        Stat stat;
        // The grandchild still waits for its go byte, so its entry can be read here. Exec changes
        // neither pid nor start time, so the values stay valid for the service.
        if (!readStat(uint32_t(child), &stat)) {
            // No go byte is sent on this path: closing go[1] below makes the grandchild exit
            // instead of running a program nobody recorded.
            code = ZrWindowsError::NotEnoughMemory;
        } else {
            *pid = uint32_t(child);
            *startTicks = stat.startTicks;
            const char byte = 1;
            if (!writeAll(go[1], &byte, 1))
                code = ZrWindowsError::NotEnoughMemory;
        }
    }
    ::close(go[1]);
    if (code == ZrWindowsError::Success) {
        int error = 0;
        // Nothing read means exec succeeded. A full int is the errno of the failed step, for
        // instance ENOENT for a missing program; any other length is a failure of the pipe.
        const ssize_t n = readAll(status[0], &error, sizeof error);
        if (n == ssize_t(sizeof error))
            code = execError(error);
        else if (n != 0)
            code = ZrWindowsError::NotEnoughMemory;
    }
    ::close(status[0]);
    return code;
}

// Success means that SIGTERM went out and the watcher was started, or that the process had already
// ended; it does not wait for the end.
uint32_t ZrServiceProcess::terminate(uint32_t pid, uint64_t startTicks, int killDelayMs)
{
    if (!aliveRaw(pid, startTicks))
        return ZrWindowsError::Success;
    if (::kill(signalTarget(pid), SIGTERM) != 0) {
        // The process ended between the check and the signal, which is as good as stopped.
        if (errno == ESRCH)
            return ZrWindowsError::Success;
        return ZrWindowsError::fromErrno(errno);
    }
    // SIGTERM has been sent by this point, even when the watcher cannot be started.
    if (!forkDetached([&]() { runWatcher(pid, startTicks, killDelayMs); }))
        return ZrWindowsError::NotEnoughMemory;
    return ZrWindowsError::Success;
}

void ZrServiceProcess::kill(uint32_t pid, uint64_t startTicks)
{
    if (aliveRaw(pid, startTicks))
        ::kill(signalTarget(pid), SIGKILL);
}
