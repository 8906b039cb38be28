/*
 * Blocks a thread until a given process ends or the waiter is destroyed. watchProcess creates the
 * stop pipe, stores the process id and starts run, which polls a process descriptor together with
 * the pipe. The destructor writes to the pipe to wake that poll.
 */
#include "ZrProcessWaiterThread.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int openProcess(qint64 processId)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0));
#else
    Q_UNUSED(processId);
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

ZrProcessWaiterThread::ZrProcessWaiterThread()
    : QThread(nullptr)
{
}

ZrProcessWaiterThread::~ZrProcessWaiterThread()
{
    if (m_stop[1] >= 0) {
        const char byte = 1;
        while (::write(m_stop[1], &byte, 1) < 0 && errno == EINTR) {
        }
    }
    // The thread must have finished before the descriptors it polls are closed.
    wait();
    for (int &fd : m_stop) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void ZrProcessWaiterThread::watchProcess(qint64 processId)
{
    if (m_stop[0] < 0 && ::pipe2(m_stop, O_CLOEXEC) != 0)
        m_stop[0] = m_stop[1] = -1;
    m_processId = processId;
    start(QThread::InheritPriority);
}

void ZrProcessWaiterThread::run()
{
    if (m_processId <= 0 || m_stop[0] < 0)
        return;
    const int process = openProcess(m_processId);
    if (process >= 0) {
        pollfd fds[2] = {{process, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        // A process descriptor becomes readable when its process ends; only interrupted calls are
        // repeated.
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        ::close(process);
        return;
    }
    if (errno != ENOSYS)
        return;
    // Kernels without process descriptors: look for the process between short waits.
    pollfd stop = {m_stop[0], POLLIN, 0};
    // Signal 0 only tests for existence, and EPERM still means that the process exists.
    while (::kill(static_cast<pid_t>(m_processId), 0) == 0 || errno == EPERM) {
        // Zero means the 100 ms passed without a stop signal.
        if (::poll(&stop, 1, 100) != 0)
            return;
    }
}
