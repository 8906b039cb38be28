#pragma once

#include "SyncExceptions.h"
#include "SyncFileOperations.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace SyncTest {

namespace fs = std::filesystem;

inline std::wstring wide(const fs::path &path)
{
    return Sync::fromFileSystemPath(path);
}

inline void writeFile(const fs::path &path, const std::string &content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

inline std::optional<std::string> readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Every entry below the root with the content of its files ("<dir>" for folders, "-> target"
// for links), so two trees compare with one EXPECT_EQ.
inline std::map<std::string, std::string> snapshot(const fs::path &root)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().lexically_relative(root).string();
        if (it->is_symlink())
            entries[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            entries[name] = "<dir>";
        else
            entries[name] = readFile(it->path()).value_or("<unreadable>");
    }
    return entries;
}

// The Filesystem error the call throws, or nothing.
template<typename Call>
std::optional<Sync::Exceptions::Filesystem> filesystemError(Call call)
{
    try {
        call();
    } catch (const Sync::Exceptions::Filesystem &e) {
        return e;
    }
    return std::nullopt;
}

// A temporary folder as a file-system path; kept when the test fails.
class TemporaryTree
{
public:
    TemporaryTree() { m_dir.setAutoRemove(true); }
    ~TemporaryTree()
    {
        if (::testing::Test::HasFailure())
            m_dir.setAutoRemove(false);
    }
    fs::path path() const { return fs::path(m_dir.path().toStdString()); }
    fs::path operator/(const char *name) const { return path() / name; }

private:
    QTemporaryDir m_dir;
};

// Runs body in a forked child and returns its exit code, or 128 + the signal that ended it. A
// child still running after a minute fails the test and is killed.
template<typename Body>
int runInChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0 && errno != EINTR) {
            ADD_FAILURE() << "waitpid: " << std::strerror(errno);
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "the child did not end within 60 s";
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// A child process ("sleep") that holds the file open as its standard input until destroyed.
class FileHolder
{
public:
    explicit FileHolder(const fs::path &file)
    {
        m_pid = fork();
        if (m_pid == 0) {
            const int fd = open(file.c_str(), O_RDONLY);
            if (fd < 0 || dup2(fd, STDIN_FILENO) < 0)
                _exit(127);
            execlp("sleep", "sleep", "600", static_cast<char *>(nullptr));
            _exit(127);
        }
        // The file counts as held once the child has it as its standard input.
        const std::string fd0 = "/proc/" + std::to_string(m_pid) + "/fd/0";
        struct stat wanted = {};
        ::stat(file.c_str(), &wanted);
        for (int i = 0; i < 500; ++i) {
            struct stat held = {};
            if (::stat(fd0.c_str(), &held) == 0 && held.st_ino == wanted.st_ino
                && held.st_dev == wanted.st_dev)
                break;
            usleep(10000);
        }
    }
    ~FileHolder()
    {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    FileHolder(const FileHolder &) = delete;
    FileHolder &operator=(const FileHolder &) = delete;

    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

} // namespace SyncTest
