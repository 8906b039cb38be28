// The installer as a user runs it: the run command's script lays the sample setup package in a
// sandbox and starts the built program on an Xvfb of the test's own, the test clicks through the
// wizard with the X server's test extension, and each message box of the finish page is looked at
// on the screen (the root window's pixels) while it is up. The test runs this program again on the
// xcb platform for the part on the X server; that child lays out a wizard of its own, never shown,
// to know where the real one's buttons are and how they look.
#include "NextButtonTyp.h"
#include "ZrBasePage.h"
#include "ZrInstaller.h"
#include "ZrHighDpi.h"
#include "ZrMessageBox.h"
#include "ZrServiceUtilities.h"
#include "ZrSetupDataLocation.h"
#include "ZrTcpPortCheckerWidget.h"
#include "ZrTestSupport.h"
#include "ZrToolsTestSupport.h"
#include "ZrWizardWalk.h"
#include "ZrX11TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

using namespace ZrX11Test;

constexpr char s_childVariable[] = "ZR_X11_INSTALL_FLOW_CHILD";
const QString s_grabs = QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/x11-install-flow");

void save(const QImage &image, const QString &name)
{
    image.save(s_grabs + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A top-level window of the X server as its owner made it.
struct TopLevel
{
    xcb_window_t id = 0;
    QString name;
    QRect geometry; // on the screen
    uint32_t pid = 0;
};

// The viewable top-level windows of the X server, topmost last.
class XWindows
{
public:
    explicit XWindows(const QString &display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection) == 0) {
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
            m_pidAtom = atom("_NET_WM_PID");
            m_nameAtom = atom("_NET_WM_NAME");
            m_utf8Atom = atom("UTF8_STRING");
        }
    }
    ~XWindows() { xcb_disconnect(m_connection); }
    XWindows(const XWindows &) = delete;
    XWindows &operator=(const XWindows &) = delete;

    bool connected() const { return m_root != 0; }

    QList<TopLevel> viewable() const
    {
        QList<TopLevel> windows;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr), &free);
        if (!tree)
            return windows;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const xcb_window_t id = children[i];
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, id), nullptr),
                &free);
            std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr), &free);
            if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            TopLevel window;
            window.id = id;
            window.geometry = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
            window.name = QString::fromUtf8(property(id, m_nameAtom, m_utf8Atom));
            const QByteArray pid = property(id, m_pidAtom, XCB_ATOM_CARDINAL);
            if (pid.size() == 4)
                std::memcpy(&window.pid, pid.constData(), 4);
            windows << window;
        }
        return windows;
    }

private:
    xcb_atom_t atom(const char *name) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr),
            &free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 1024),
                                   nullptr),
            &free);
        if (!reply)
            return QByteArray();
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    xcb_atom_t m_nameAtom = XCB_ATOM_NONE;
    xcb_atom_t m_utf8Atom = XCB_ATOM_NONE;
};

// Polls until the condition holds or the timeout passes, handling this process's events between.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// The widget as its window paints it, with what lies beneath it.
QImage grabOf(QWidget *widget)
{
    QWidget *window = widget->window();
    return window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The processes that run from the sandbox or with their FIREBIRD folder in it (the database
// server's launcher execs the system's server with FIREBIRD set to its folder) get SIGKILL.
void killSandboxProcesses(const QString &sandbox)
{
    const QString prefix = QFileInfo(sandbox).canonicalFilePath() + QLatin1Char('/');
    if (prefix.size() < 2)
        return;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid || pid == ::getpid())
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        bool inSandbox = exe.startsWith(prefix);
        if (!inSandbox && environ.open(QIODevice::ReadOnly)) {
            for (const QByteArray &variable : environ.readAll().split('\0')) {
                if (variable.startsWith("FIREBIRD=") && QString::fromLocal8Bit(variable.mid(9)).startsWith(prefix))
                    inSandbox = true;
            }
        }
        if (inSandbox)
            ::kill(pid, SIGKILL);
    }
}

// The part of the test on the X server.
class ZrX11InstallFlowChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(s_childVariable))
            GTEST_SKIP() << "runs only as the child of a ZrX11InstallFlowTest";
        ZrToolsTest::application();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        qRegisterMetaType<ZrSetupType>("ZrSetupType");
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(s_grabs);
        QDir().mkpath(tmp());
        ::chmod(QFile::encodeName(tmp()).constData(), 0700);
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(30000);
        }
        // What the installation registered and started in the sandbox ends with the test.
        if (QFileInfo::exists(sandbox())) {
            ZrTest::ScopedEnvironment root("ZR_PLATFORM_ROOT", QFile::encodeName(sandbox() + QStringLiteral("/root")));
            const QStringList services = ZrServiceUtilities::getServiceNames();
            ZrServiceUtilities::stopServicesAndDependencies(services, 30000);
            for (const QString &service : services)
                ZrServiceUtilities::uninstallService(service);
            killSandboxProcesses(sandbox());
        }
        setSetupDataFolderForTests(QString());
    }

    QString tmp() const { return m_dir.filePath(QStringLiteral("tmp")); }
    QString sandbox() const { return m_dir.filePath(QStringLiteral("sandbox")); }

    // The program's own top-level windows; the wizard is the one not named name.
    QList<TopLevel> programWindows(const XWindows &windows) const
    {
        QList<TopLevel> own;
        for (const TopLevel &window : windows.viewable()) {
            if (window.pid == uint32_t(m_program.processId()))
                own << window;
        }
        return own;
    }

    // The screen shows the twin's widget where the real wizard has it, as the twin paints it.
    bool shows(QWidget *twinWidget, const QImage &look) const
    {
        const QRect area(m_wizard.topLeft() + twinWidget->mapTo(twinWidget->window(), QPoint(0, 0)), twinWidget->size());
        m_lastScreen = screenPixels(area);
        m_lastLook = look;
        return agreement(m_lastScreen, look) >= 0.97;
    }

    // The point of the twin's widget on the screen, its middle by default.
    QPoint pointOf(QWidget *twinWidget, QPoint point = QPoint(-1, -1)) const
    {
        if (point.x() < 0)
            point = twinWidget->rect().center();
        return m_wizard.topLeft() + twinWidget->mapTo(twinWidget->window(), point);
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/zr-x11-flow-XXXXXX")};
    QProcess m_program;
    QRect m_wizard;
    // The last comparison of shows(), saved when a step does not come.
    mutable QImage m_lastScreen;
    mutable QImage m_lastLook;
};

TEST_F(ZrX11InstallFlowChild, FinishPageSuggestionsAfterTheRealInstallation)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    XWindows windows(display);
    ASSERT_TRUE(windows.connected()) << "no connection to " << display.toStdString();

    // The program as `make run` starts it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BUILD_DIR"), QString::fromUtf8(ZR_BUILD_DIR));
    environment.insert(QStringLiteral("ZR_RUN_SKIP_BUILD"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ZR_RUN_SANDBOX"), sandbox());
    environment.insert(QStringLiteral("TMPDIR"), tmp());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QString::fromLatin1(s_childVariable));
    environment.remove(QStringLiteral("ZR_PLATFORM_ROOT"));
    m_program.setProcessEnvironment(environment);
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.setStandardOutputFile(m_dir.filePath(QStringLiteral("program.log")));
    m_program.start(QStringLiteral("/bin/bash"), {QString::fromUtf8(ZR_RUN_SCRIPT)});
    ASSERT_TRUE(m_program.waitForStarted(30000));
    // The program's output: kept beside the grabs, its end told with a failure.
    const auto programOutput = [&] {
        const QString log = m_dir.filePath(QStringLiteral("program.log"));
        QFile::remove(s_grabs + QStringLiteral("/program.log"));
        QFile::copy(log, s_grabs + QStringLiteral("/program.log"));
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        return file.readAll().right(4000).toStdString();
    };

    // The twin: the same wizard on the same package, scaled as the program scales it, laid out
    // but never shown on the screen, in a platform root of its own.
    ZrHighDpi::setDpiCorrectionEnabled(true, 0, 0);
    setSetupDataFolderForTests(QString::fromUtf8(ZR_SETUP_PACKAGE_DIR));
    ZrTest::ScopedEnvironment twinRoot("ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("twin"))));
    ZrInstaller twin(stInstall);
    ASSERT_TRUE(twin.init());
    twin.setAttribute(Qt::WA_DontShowOnScreen);
    twin.show();
    QPushButton *next = ZrWizardTest::nextButton(twin);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(waitFor([&] { return next->isEnabled(); }, 60000)) << "the twin's Next stays disabled";
    const QImage nextLook = grabOf(next);

    ASSERT_TRUE(waitFor(
        [&] {
            for (const TopLevel &window : programWindows(windows)) {
                if (window.name.endsWith(QLatin1String(" Setup"))) {
                    m_wizard = window.geometry;
                    return true;
                }
            }
            return false;
        },
        120000))
        << "the wizard did not come up: " << programOutput();
    ASSERT_EQ(m_wizard.size(), twin.size()) << "the twin is laid out otherwise than the wizard";

    const auto step = [&](const char *what, const std::function<bool()> &ready, const QPoint &click,
                          int timeoutMs = 60000) {
        if (!waitFor(ready, timeoutMs)) {
            save(screenPixels(m_wizard), QStringLiteral("failed-at-%1").arg(QLatin1String(what)));
            save(m_lastScreen, QStringLiteral("failed-at-%1-screen").arg(QLatin1String(what)));
            save(m_lastLook, QStringLiteral("failed-at-%1-expected").arg(QLatin1String(what)));
            ADD_FAILURE() << "the wizard did not get to " << what << " (grab in " << s_grabs.toStdString()
                          << "): " << programOutput();
            return false;
        }
        save(screenPixels(m_wizard), QLatin1String(what));
        // The pointer leaves the button, whose hover look would differ from the twin's.
        return clickAt(click) && movePointerTo(QPoint(0, 0));
    };

    // Welcome: Next.
    ASSERT_TRUE(step("welcome", [&] { return shows(next, nextLook); }, pointOf(next)));
    // Licence: "I accept" (a click on its box; the row beside the text takes none), then Next.
    twin.nextPage();
    QCheckBox *accept = twin.pageList().at(twin.currentIndex())->page->findChild<QCheckBox *>();
    ASSERT_NE(accept, nullptr) << "the twin's second page has no check box";
    const QImage unticked = grabOf(accept);
    ASSERT_TRUE(step("licence", [&] { return shows(accept, unticked); }, pointOf(accept, QPoint(accept->height() / 2, accept->height() / 2))));
    accept->click();
    const QImage ticked = grabOf(accept);
    ASSERT_TRUE(step("licence-accepted", [&] { return shows(accept, ticked) && shows(next, nextLook); },
                     pointOf(next)));
    // Setup type: "Full version".
    twin.nextPage();
    QCommandLinkButton *fullVersion
        = twin.pageList().at(twin.currentIndex())->page->findChild<QCommandLinkButton *>();
    ASSERT_NE(fullVersion, nullptr) << "the twin's setup type page has no choice";
    const QImage fullVersionLook = grabOf(fullVersion);
    ASSERT_TRUE(step("setup-type", [&] { return shows(fullVersion, fullVersionLook); }, pointOf(fullVersion)));
    // Directories (the defaults): Next once both ports are checked, as a user waits for the ticks.
    QMetaObject::invokeMethod(twin.pageList().at(twin.currentIndex())->page, "setInstallTypeComplete");
    ASSERT_EQ(ZrWizardTest::currentPageId(twin), 7) << "the twin did not go on to the directories";
    const QList<ZrTcpPortCheckerWidget *> ports
        = twin.pageList().at(twin.currentIndex())->page->findChildren<ZrTcpPortCheckerWidget *>();
    ASSERT_EQ(ports.size(), 2) << "the twin's directories page has not two port fields";
    ASSERT_TRUE(waitFor(
        [&] { return ports[0]->state() == portAvailable && ports[1]->state() == portAvailable; }, 60000))
        << "the twin's ports stay unchecked (are the default ports free?)";
    const QImage portLook = grabOf(ports[0]);
    const QImage eventPortLook = grabOf(ports[1]);
    ASSERT_TRUE(step("directories",
                     [&] { return shows(ports[0], portLook) && shows(ports[1], eventPortLook) && shows(next, nextLook); },
                     pointOf(next)));
    // Confirm: Install.
    twin.nextPage();
    ASSERT_EQ(ZrWizardTest::currentPageId(twin), 8) << "the twin did not go on to the confirmation";
    const QImage installLook = grabOf(next);
    ASSERT_TRUE(step("confirm", [&] { return shows(next, installLook); }, pointOf(next)));
    // The installation runs with its Install disabled and says "Finished" at its end; then the
    // plug-in choice offers Install with the sample plug-ins ticked.
    const auto finished = [&] {
        QFile log(m_dir.filePath(QStringLiteral("program.log")));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("\"Finished\"");
    };
    ASSERT_TRUE(waitFor(finished, 300000)) << "the installation did not finish: " << programOutput();
    ASSERT_TRUE(step("plug-ins", [&] { return shows(next, installLook); }, pointOf(next)));

    // The plug-in page does its work and goes on by itself to the finish page, whose two
    // suggestions come up one after the other, each looked at on the screen while it is up.
    ZrMessageBox twinBox(QMessageBox::Information, QStringLiteral("Suggestion"), QStringLiteral("text"),
                         QMessageBox::Ok);
    twinBox.setAttribute(Qt::WA_DontShowOnScreen);
    twinBox.show();
    const QRgb boxBackground = grabOf(&twinBox).pixel(1, 1);
    QList<xcb_window_t> seen;
    const QStringList expected{QStringLiteral("finish-suggestion-1"), QStringLiteral("finish-suggestion-2")};
    for (const QString &name : expected) {
        TopLevel box;
        ASSERT_TRUE(waitFor(
            [&] {
                for (const TopLevel &window : programWindows(windows)) {
                    if (window.name == QLatin1String("Suggestion") && !seen.contains(window.id)) {
                        box = window;
                        return true;
                    }
                }
                return false;
            },
            300000))
            << name.toStdString() << " did not come up (screen in " << s_grabs.toStdString()
            << "/failed-at-" << name.toStdString() << ".png): "
            << (save(screenPixels(QRect(0, 0, 1280, 1024)), QStringLiteral("failed-at-") + name), programOutput());
        seen << box.id;
        // Drawn: the box's own background with text, icon and button on it, not one colour.
        QImage screen;
        const bool drawn = waitFor(
            [&] {
                screen = screenPixels(box.geometry);
                return colourCount(screen, 16) > 16 && screen.pixel(1, 1) == boxBackground
                    && pixelsOtherThan(screen, boxBackground) > screen.width() * screen.height() / 100;
            },
            30000);
        save(screen, name);
        EXPECT_TRUE(drawn) << name.toStdString() << " (" << box.geometry.width() << " x " << box.geometry.height()
                           << " at " << box.geometry.x() << ", " << box.geometry.y()
                           << ") is not on the screen as a box paints itself: " << colourCount(screen, 16)
                           << " colours (grab in " << s_grabs.toStdString() << ")";
        // OK lies as far from the box's lower right corner as in any box: the buttons sit there.
        QAbstractButton *ok = twinBox.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        const QPoint fromCorner = twinBox.rect().bottomRight() - ok->mapTo(&twinBox, ok->rect().center());
        ASSERT_TRUE(clickAt(box.geometry.bottomRight() - fromCorner) && movePointerTo(QPoint(0, 0)));
        ASSERT_TRUE(waitFor(
            [&] {
                for (const TopLevel &window : programWindows(windows)) {
                    if (window.id == box.id)
                        return false;
                }
                return true;
            },
            60000))
            << name.toStdString() << " stays up after a click on its OK: " << programOutput();
    }

    // Finish ends the program with exit code 0.
    twin.setNextButtonTextTyp(nbFinish);
    const QImage finishLook = grabOf(next);
    ASSERT_TRUE(step("finish", [&] { return shows(next, finishLook); }, pointOf(next)));
    ASSERT_TRUE(m_program.waitForFinished(120000)) << "Finish did not end the program: " << programOutput();
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0) << programOutput();
}

} // namespace

TEST(ZrX11InstallFlowTest, FinishPageSuggestionsAreOnTheScreenAfterTheRealInstallation)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the installer needs effective uid 0";
    ZrToolsTest::application();
    // The installation's server takes the default ports, in turn with the roads of every build.
    ZrTest::MachineLock ports(QStringLiteral("firebird-default-ports"), QStringLiteral("the server's default ports"));
    ASSERT_TRUE(ports.failure().isEmpty()) << ports.failure().toStdString();
    runChildOnXvfb(s_childVariable, QStringLiteral("ZrX11InstallFlowChild.*"), s_grabs, 600000);
}
