// The wizard's first page and a ZrInformation box on a real X server. The offscreen tests cannot
// see a window that the X server shows unpainted (QWidget::grab paints the widget itself), so this
// test starts an Xvfb of its own and runs this program again on the xcb platform, where the child
// reads what the server shows (QScreen::grabWindow of the root window).
#include "SetupZrSettings.h"
#include "ZrBasePage.h"
#include "ZrInstaller.h"
#include "ZrMessageBox.h"
#include "ZrSetupDataLocation.h"
#include "ZrTestSupport.h"
#include "../Setup/ZrSetupTestSupport.h"
#include "../Tools/ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set in the child run: the folder for its screen grabs.
constexpr char s_childVariable[] = "ZR_X11_DRAWING_CHILD";
const QString s_grabs = QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/x11");

// An Xvfb of the test's own. The server chooses a free display number itself (-displayfd), so
// two runs at once never race for one; it ends with the object, and with this process when
// that dies first.
class XvfbServer
{
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;
    ~XvfbServer() { stop(); }

    // False with the reason when the server does not come up within the deadline.
    bool start(const QString &logFile, std::string &reason)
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
        const int logFd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // Everything the child needs is made before the fork: a forked child of a threaded
        // process may only make async-signal-safe calls.
        const QByteArray path = QFile::encodeName(program);
        std::vector<QByteArray> arguments{path,     "-displayfd", "3",        "-screen", "0",
                                          "1280x1024x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char *> argv;
        for (QByteArray &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(127);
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
            if (count <= 0)
                break;
            number.append(bytes, int(count));
        }
        ::close(pipe[0]);
        bool isNumber = false;
        number.trimmed().toInt(&isNumber);
        if (!number.endsWith('\n') || !isNumber) {
            stop();
            QFile output(logFile);
            output.open(QIODevice::ReadOnly);
            reason = "Xvfb did not start: " + output.readAll().trimmed().toStdString();
            return false;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return true;
    }

    QString display() const { return m_display; }

    // SIGTERM, then SIGKILL when the server has not ended after 10 s.
    void stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        const QDeadlineTimer deadline(10000);
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(m_pid, &status, WNOHANG)) == 0 && !deadline.hasExpired())
            QThread::msleep(10);
        if (ended == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    QString m_display;
};

// The colours of an image, up to limit + 1 of them.
int colourCount(const QImage &image, int limit = 1)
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

// What the X server shows of the widget: the pixels of its rectangle on the screen.
QImage onScreen(const QWidget &widget)
{
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The share of pixels in which two images agree; 0 when their sizes differ.
double agreement(const QImage &first, const QImage &second)
{
    if (first.isNull() || first.size() != second.size())
        return 0;
    qint64 same = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x)
            same += (first.pixel(x, y) | 0xff000000u) == (second.pixel(x, y) | 0xff000000u) ? 1 : 0;
    }
    return double(same) / (qint64(first.width()) * first.height());
}

// What the screen shows of a widget and what the widget paints itself.
struct Drawing
{
    QImage screen;
    QImage own;

    // The screen shows the widget: more than one colour, and nearly every pixel as the widget
    // paints it (a window the X server never got pixels for shows black, or what lay beneath).
    bool shown() const { return colourCount(screen) > 1 && agreement(screen, own) >= 0.97; }
};

Drawing drawingOf(QWidget &widget)
{
    return {onScreen(widget), widget.grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

// Waits until the screen shows the widget as it paints itself; the last look.
Drawing waitForDrawing(QWidget &widget, int timeoutMs)
{
    Drawing drawing;
    const QDeadlineTimer deadline(timeoutMs);
    do {
        drawing = drawingOf(widget);
        if (drawing.shown())
            break;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return drawing;
}

// The pixels of the image that differ from the colour.
int pixelsOtherThan(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) | 0xff000000u) != (colour | 0xff000000u) ? 1 : 0;
    }
    return count;
}

// The part of the test that runs on the X server, in a child run of this program.
class ZrX11DrawingChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(s_childVariable))
            GTEST_SKIP() << "runs only as the child of ZrX11DrawingTest.WizardAndBoxAreDrawnOnXvfb";
        ZrToolsTest::application();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        qRegisterMetaType<ZrSetupType>("ZrSetupType");
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_NO_FATAL_FAILURE(ZrSetupTest::useCheckedSetupData(m_dir.filePath(QStringLiteral("program"))));
        QDir().mkpath(s_grabs);
    }
    void TearDown() override { setSetupDataFolderForTests(QString()); }

    static void save(const QImage &image, const QString &name)
    {
        image.save(s_grabs + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("box")))};
};

} // namespace

TEST_F(ZrX11DrawingChild, WizardAndInformationBox)
{
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    // Where the program puts it: the middle of the screen.
    QRect geometry = installer.geometry();
    geometry.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    installer.move(geometry.topLeft());
    installer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer, 60000));

    // The first page as the X server shows it.
    const Drawing wizard = waitForDrawing(installer, 60000);
    save(wizard.screen, QStringLiteral("wizard-first-page"));
    save(wizard.own, QStringLiteral("wizard-first-page-own"));
    EXPECT_GT(colourCount(wizard.screen), 1) << "the wizard's first page is one colour on the screen";
    EXPECT_GE(agreement(wizard.screen, wizard.own), 0.97) << "the screen does not show the wizard's first page";

    // A box parented as the finish page parents its suggestions: to the wizard's current page.
    QWidget *page = installer.pageList().at(installer.currentIndex())->page;
    const QString text = QStringLiteral("For speed optimization, we recommend excluding the following directories from "
                                        "the real-time scan of your antivirus program.<ul><li>/opt/Corvella "
                                        "Roradi<li>/var/lib/Corvella Roradi</ul>");
    bool exposed = false;
    Drawing box;
    QRect textArea;
    // The box is answered once the screen shows it as it paints itself, or after a minute.
    ZrTest::ModalDriver driver(
        {ZrTest::ModalDriver::Step(
            [&, looked = false](QWidget *modal) mutable {
                auto *shown = qobject_cast<ZrMessageBox *>(modal);
                if (!shown)
                    return false;
                if (!looked) {
                    looked = true;
                    QTest::qWaitFor(
                        [&] {
                            if (!shown->isVisible() || !shown->windowHandle() || !shown->windowHandle()->isExposed())
                                return false;
                            exposed = true;
                            box = drawingOf(*shown);
                            return box.shown();
                        },
                        60000);
                    if (auto *label = exposed ? shown->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")) : nullptr)
                        textArea = QRect(label->mapTo(shown, QPoint(0, 0)), label->size());
                }
                if (QAbstractButton *ok = shown->button(QMessageBox::Ok))
                    ok->click();
                else
                    shown->reject();
                return true;
            },
            QStringLiteral("the information box"))},
        90000);
    const int answer = ZrInformation(page, QStringLiteral("Suggestion"), text, Zr::Ok);

    EXPECT_EQ(answer, QMessageBox::Ok);
    ASSERT_TRUE(exposed) << "the box was not exposed within 60 s";
    save(box.screen, QStringLiteral("information-box"));
    save(box.own, QStringLiteral("information-box-own"));
    EXPECT_GT(colourCount(box.screen), 1) << "the box is one colour on the screen (" << box.screen.width() << " x "
                                          << box.screen.height() << ")";
    EXPECT_GE(agreement(box.screen, box.own), 0.97) << "the screen does not show what the box paints";
    ASSERT_FALSE(textArea.isEmpty()) << "the box has no text label";
    // The text is there: a fair number of the label's pixels differ from the box's background
    // (just inside its left edge, beside the text).
    const QImage textImage = box.screen.copy(textArea);
    const QRgb background = box.screen.pixel(1, box.screen.height() / 2);
    EXPECT_GT(pixelsOtherThan(textImage, background), textArea.width() * textArea.height() / 200)
        << "the box's text region shows only its background colour";
}

TEST(ZrX11DrawingTest, WizardAndBoxAreDrawnOnXvfb)
{
    ZrToolsTest::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XvfbServer server;
    std::string reason;
    if (!server.start(dir.filePath(QStringLiteral("xvfb.log")), reason))
        GTEST_SKIP() << reason;

    QProcessEnvironment environment = ZrTest::xcbChildEnvironment(server.display());
    environment.insert(QString::fromLatin1(s_childVariable), QStringLiteral("1"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                {QStringLiteral("--gtest_filter=ZrX11DrawingChild.WizardAndInformationBox")});
    ASSERT_TRUE(child.waitForStarted(30000));
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished(30000);
        FAIL() << "the child run did not end within 300 s: " << child.readAll().toStdString();
    }
    const QByteArray output = child.readAll();
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                        && output.contains("[  PASSED  ] 1 test.") && !output.contains("[  SKIPPED ]");
    EXPECT_TRUE(passed) << "the child run on " << server.display().toStdString() << " (grabs in "
                        << s_grabs.toStdString() << "):\n"
                        << output.toStdString();
}
