/*
 * Runs the test program again as a client of a private X server, and supplies the pixel and
 * pointer helpers for such a run. Control starts in runChildOnXvfb: it brings the server up,
 * passes the display name to a child process through the environment, then judges the child by its
 * exit and its gtest output. XvfbServer keeps only the process id and the display name, which is
 * usable once start() has returned true. The image functions compare colours without alpha; the
 * pointer functions open their own connection to the server for each call.
 */
#include "ZrX11TestSupport.h"

#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZrX11Test {

// Forks and executes the server, then blocks until it reports its display number through a pipe. A
// failure after the fork goes through stop(), so no server keeps running when this returns false.
bool XvfbServer::start(const QString &logFile, std::string &reason)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        reason = "Xvfb is not installed";
        return false;
    }
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        reason = "no pipe for Xvfb's display number: " + std::string(std::strerror(errno));
        return false;
    }
    const QByteArray log = QFile::encodeName(logFile);
    // A log that cannot be opened is no failure: the server then writes to this process's own
    // stdout and stderr.
    const int logFd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Everything the child needs is made before the fork: a forked child of a threaded
    // process may only make async-signal-safe calls.
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> arguments{path,           "-displayfd", "3",   "-screen", "0",
                                      "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
    // These pointers lead into the byte arrays of arguments, so that vector must stay unchanged
    // until execv.
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal does not come if the parent ended before prctl ran; a changed parent id
        // reveals that case.
        if (::getppid() != parent)
            ::_exit(127);
        // Descriptor 3 is the one named after -displayfd. Its flags are cleared because dup2 does
        // nothing when the pipe already has number 3, and close-on-exec would then close it at
        // execv.
        if (::dup2(pipe[1], 3) < 0 || ::fcntl(3, F_SETFD, 0) != 0)
            ::_exit(127);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0)
            ::dup2(null, 0);
        if (logFd >= 0) {
            ::dup2(logFd, 1);
            ::dup2(logFd, 2);
        }
        ::execv(path.constData(), argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    if (logFd >= 0)
        ::close(logFd);
    if (pid < 0) {
        ::close(pipe[0]);
        reason = "Xvfb cannot be started: " + std::string(std::strerror(errno));
        return false;
    }
    // Stored before the wait, so that stop() can end and reap a server that never reports a
    // number.
    m_pid = pid;

    // The server writes "<number>\n" once it listens; it ends without a word when it cannot.
    QByteArray number;
    const QDeadlineTimer deadline(60000);
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd ready{pipe[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(qMax<qint64>(1, deadline.remainingTime())));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        char bytes[16];
        const ssize_t count = ::read(pipe[0], bytes, sizeof bytes);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero bytes mean end of file. The parent has closed its write end, so a server that exits
        // early ends the wait at once, not after the full 60 s.
        if (count <= 0)
            break;
        number.append(bytes, int(count));
    }
    ::close(pipe[0]);
    bool isNumber = false;
    number.trimmed().toInt(&isNumber);
    // Without the newline the number may be cut short: "9" is refused, while "99\n" gives the
    // display ":99".
    if (!number.endsWith('\n') || !isNumber) {
        // The server is ended first, so the log holds all its output when it is read.
        stop();
        QFile output(logFile);
        output.open(QIODevice::ReadOnly);
        reason = "Xvfb did not start: " + output.readAll().trimmed().toStdString();
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

// Does nothing when no server runs, so the destructor may follow an explicit call.
void XvfbServer::stop()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    const QDeadlineTimer deadline(10000);
    int status = 0;
    pid_t ended = 0;
    // With WNOHANG, waitpid gives 0 while the server still runs; any other result ends the loop,
    // and the server's id means it has been reaped as well.
    while ((ended = ::waitpid(m_pid, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        QThread::msleep(10);
    if (ended == 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    // Once reaped, the id may be given to another process, so it must not be signalled again.
    m_pid = -1;
}

// Stops at the first colour beyond the limit: with limit 1 a result of 2 means "two or more". An
// empty image gives 0.
int colourCount(const QImage &image, int limit)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y) | 0xff000000u);
            if (colours.size() > limit)
                return colours.size();
        }
    }
    return colours.size();
}

// Counts exact matches only: in a 200 x 100 image with 600 differing pixels the result is 19400 /
// 20000 = 0.97.
double agreement(const QImage &first, const QImage &second)
{
    // The null check also keeps the division below from having a zero divisor.
    if (first.isNull() || first.size() != second.size())
        return 0;
    qint64 same = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x)
            same += (first.pixel(x, y) | 0xff000000u) == (second.pixel(x, y) | 0xff000000u) ? 1 : 0;
    }
    return double(same) / (qint64(first.width()) * first.height());
}

int pixelsOtherThan(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) | 0xff000000u) != (colour | 0xff000000u) ? 1 : 0;
    }
    return count;
}

// Needs a running QGuiApplication for the primary screen. The fixed format lets the result be
// compared with a widget's own grab converted to the same format.
QImage screenPixels(const QRect &rectangle)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rectangle.x(), rectangle.y(), rectangle.width(), rectangle.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

namespace {

// Moves the pointer to the position, then presses and releases the left button when asked.
bool fakePointer(const QPoint &position, bool click)
{
    // Both libraries are loaded at run time, so the program needs neither at link time and a
    // system without them gives false. The display is passed around as an opaque pointer.
    void *x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    void *xtst = ::dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst)
        return false;
    using OpenDisplay = void *(*)(const char *);
    using CloseDisplay = int (*)(void *);
    using Flush = int (*)(void *);
    using FakeMotion = int (*)(void *, int, int, int, unsigned long);
    using FakeButton = int (*)(void *, unsigned int, int, unsigned long);
    auto openDisplay = reinterpret_cast<OpenDisplay>(::dlsym(x11, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(::dlsym(x11, "XCloseDisplay"));
    auto flush = reinterpret_cast<Flush>(::dlsym(x11, "XFlush"));
    auto fakeMotion = reinterpret_cast<FakeMotion>(::dlsym(xtst, "XTestFakeMotionEvent"));
    auto fakeButton = reinterpret_cast<FakeButton>(::dlsym(xtst, "XTestFakeButtonEvent"));
    if (!openDisplay || !closeDisplay || !flush || !fakeMotion || !fakeButton)
        return false;
    // A null name makes Xlib take the server from the DISPLAY variable.
    void *display = openDisplay(nullptr);
    if (!display)
        return false;
    // Screen -1 stands for the screen the pointer is on; the final 0 asks for no delay.
    bool sent = fakeMotion(display, -1, position.x(), position.y(), 0);
    // Button 1 is pressed (1), then released (0). A failed move sends no click, which would land
    // at the old position.
    if (click)
        sent = sent && fakeButton(display, 1, 1, 0) && fakeButton(display, 1, 0, 0);
    flush(display);
    closeDisplay(display);
    return sent;
}

} // namespace

bool clickAt(const QPoint &position)
{
    return fakePointer(position, true);
}

bool movePointerTo(const QPoint &position)
{
    return fakePointer(position, false);
}

void runChildOnXvfb(const char *variable, const QString &filter, const QString &grabs, int timeoutMs)
{
    // Declared before the server, so it is destroyed after it: the log's folder goes only when the
    // server has ended.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XvfbServer server;
    std::string reason;
    if (!server.start(dir.filePath(QStringLiteral("xvfb.log")), reason))
        GTEST_SKIP() << reason;

    QProcessEnvironment environment = ZrTest::xcbChildEnvironment(server.display());
    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                {QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(child.waitForStarted(30000));
    // On a timeout the child is killed and awaited first, so the message can include what it
    // printed until then.
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(30000);
        FAIL() << "the child run did not end within " << timeoutMs / 1000 << " s: " << child.readAll().toStdString();
    }
    const QByteArray output = child.readAll();
    // Exit code 0 is not enough: gtest also returns it when the filter matches no test or the test
    // skips itself. Both would print "0 tests." here.
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                        && output.contains("[  PASSED  ] 1 test.") && !output.contains("[  SKIPPED ]");
    EXPECT_TRUE(passed) << "the child run on " << server.display().toStdString() << " (grabs in "
                        << grabs.toStdString() << "):\n"
                        << output.toStdString();
}

} // namespace ZrX11Test
