#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZrTest {

constexpr uid_t kNobody = 65534;

// Runs body in a forked child, optionally as another user, and returns its exit code, or
// 128 + the signal that ended it. The child leaves by _exit, so no test machinery runs twice.
// A child still running after the deadline fails the test and is killed (128 + SIGKILL).
inline int runInChild(const std::function<int()> &body, uid_t user = uid_t(-1), int deadlineMs = 120000)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (user != uid_t(-1) && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(125);
        ::_exit(body());
    }
    if (pid < 0)
        return -1;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "a child process did not end within " << deadlineMs / 1000 << " s and was killed";
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

} // namespace ZrTest
