#pragma once

#include <functional>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZrTest {

constexpr uid_t kNobody = 65534;

// Runs body in a forked child, optionally as another user, and returns its exit code, or
// 128 + the signal that ended it. The child leaves by _exit, so no test machinery runs twice.
inline int runInChild(const std::function<int()> &body, uid_t user = uid_t(-1))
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
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

} // namespace ZrTest
