/*
 * Tests how the windows of a process are found, marked as its main window and sent data, within
 * one process and between two. For the second case the test program starts itself again through
 * Child, with a filter that selects the ServesItsParent test and variables that give its role and
 * output file. The child reports on standard output when it can be found; the parent then looks it
 * up, sends one message, and compares the file the child leaves behind with what was sent.
 */
#include "ZrProcessWindows.h"

#include "ZrTestSupport.h"
#include "ZrWindowEndpoint.h"
#include "ZrWindowTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

// The child side of the cross-process tests runs the same program with these variables.
constexpr char kWindowChildRole[] = "ZR_TEST_WINDOW_CHILD";
constexpr char kChildOutput[] = "ZR_TEST_WINDOW_OUT";
constexpr LRESULT kChildAnswer = 4711;

// Widgets on the minimal platform (offscreen leaks its screens in Qt 5.15) and a private
// runtime folder for the window endpoints.
class ZrProcessWindowsTest : public ::testing::Test
{
protected:
    // Runs before the members below are destroyed, so the endpoint is taken back while the
    // application and the runtime folder still exist.
    void TearDown() override { ZrWindowEndpoint::withdraw(); }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // variable names it, and both must be set before the application starts.
    QTemporaryDir m_runtime;
    ZrTest::ScopedEnvironment m_environment {"XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path())};
    // QApplication keeps references to argc and argv and may change them, so they are writable
    // members declared ahead of it and outlive it.
    int m_argc = 3;
    char m_name[5] = "test";
    char m_option[10] = "-platform";
    char m_platform[8] = "minimal";
    char *m_argv[4] = {m_name, m_option, m_platform, nullptr};
    QApplication m_application {m_argc, m_argv};
};

// A copy of this test program run as the child of a cross-process test: it shows a window,
// marks it as its main window ("mark") or only publishes it ("plain"), and writes the first
// message it gets (identifier, then data) to a file before it ends.
class Child
{
public:
    explicit Child(const QString &program, const QByteArray &role)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kWindowChildRole), QString::fromLatin1(role));
        environment.insert(QString::fromLatin1(kChildOutput), output());
        m_process.setProcessEnvironment(environment);
        // Errors go straight to the parent's own error output, while standard output stays in the
        // pipe, where ready() reads it.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {QStringLiteral("--gtest_filter=ZrProcessWindowsChild.*")});
    }

    ~Child()
    {
        // A child still running, say after a failed assertion in the parent, is killed here,
        // before its output folder is removed with the members.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits until the child says its window is published.
    bool ready()
    {
        // The test framework prints its own lines first and the marker may arrive in pieces, so
        // the output is collected. The 20 seconds count anew for each piece.
        while (!m_output.contains("window-ready\n")) {
            if (!m_process.waitForReadyRead(20000))
                return false;
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }

    DWORD processId() const { return static_cast<DWORD>(m_process.processId()); }

    // The message the child got, once it has ended successfully.
    std::optional<QByteArray> received()
    {
        // The file is complete once the child has ended. An exit code other than 0 means that a
        // check in the child failed or its time ran out. Call this once per child: waitForFinished
        // returns false for a process already known to have ended.
        if (!m_process.waitForFinished(20000) || m_process.exitStatus() != QProcess::NormalExit
            || m_process.exitCode() != 0) {
            return std::nullopt;
        }
        QFile file(output());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

private:
    QString output() const { return m_folder.filePath(QStringLiteral("received")); }

    QTemporaryDir m_folder;
    QProcess m_process;
    QByteArray m_output;
};

// Both sides use this form, so the parent can compare whole files: identifier 2 with the data "x"
// becomes "2\nx".
QByteArray identifierAndData(ULONG_PTR identifier, const QByteArray &data)
{
    return QByteArray::number(static_cast<qulonglong>(identifier)) + '\n' + data;
}

QByteArray utf16Bytes(const QString &text)
{
    // Two bytes for each UTF-16 unit, in the byte order of the machine; a character outside the
    // basic plane, such as U+1F600, has two units and takes 4 bytes.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QRegExp programPattern(const QString &program)
{
    return QRegExp(QRegExp::escape(QFileInfo(program).fileName()), Qt::CaseInsensitive);
}

} // namespace

TEST(ZrProcessWindowsChild, ServesItsParent)
{
    const QByteArray role = qgetenv(kWindowChildRole);
    if (role.isEmpty())
        GTEST_SKIP() << "the child of the cross-process tests";
    int argc = 3;
    char name[] = "child";
    char option[] = "-platform";
    char platform[] = "minimal";
    char *argv[] = {name, option, platform, nullptr};
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    ASSERT_NE(GetHWNDForWidget(&window), nullptr);
    if (role == "mark")
        ASSERT_TRUE(MarkAsApplicationMainWindow(&window));
    else
        ASSERT_TRUE(ZrWindowEndpoint::publish());

    QFile output(QFile::decodeName(qgetenv(kChildOutput)));
    // The handler holds output and application by reference, so it is removed below before they go
    // out of scope.
    ZrWindowEndpoint::setCopyDataHandler([&](const MSG &message, LRESULT *result) {
        const auto *copyData = reinterpret_cast<const COPYDATASTRUCT *>(message.lParam);
        const QByteArray data(static_cast<const char *>(copyData->lpData), static_cast<int>(copyData->cbData));
        if (output.open(QIODevice::WriteOnly))
            output.write(identifierAndData(copyData->dwData, data));
        output.close();
        *result = kChildAnswer;
        // The quit waits for the next turn of the event loop, after this handler has returned with
        // its answer.
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
        return true;
    });
    // If no message comes within 30 seconds, exec() returns 3, the check below fails, and the
    // child ends with an error instead of hanging.
    QTimer::singleShot(30000, &application, [&] { application.exit(3); });
    fputs("window-ready\n", stdout);
    // Standard output is a pipe here and is buffered; without the flush the parent would not see
    // the marker and would give up after 20 seconds. The handler is already in place by now, so a
    // message sent at once is answered.
    fflush(stdout);
    EXPECT_EQ(application.exec(), 0);
    ZrWindowEndpoint::setCopyDataHandler({});
    ZrWindowEndpoint::withdraw();
}

TEST_F(ZrProcessWindowsTest, WidgetHandlesAndTheMainWindowMark)
{
    EXPECT_EQ(GetHWNDForWidget(nullptr), nullptr);
    EXPECT_EQ(GetWindowForWidget(nullptr), nullptr);
    QWidget window;
    const HWND handle = GetHWNDForWidget(&window);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GetHWNDForWidget(&window), handle);
    EXPECT_EQ(GetWindowForWidget(&window), window.windowHandle());
    EXPECT_EQ(ZrWindowTable::processId(handle), DWORD(getpid()));

    EXPECT_FALSE(IsApplicationMainWindow(handle));
    EXPECT_FALSE(MarkAsApplicationMainWindow(HWND(nullptr)));
    EXPECT_FALSE(MarkAsApplicationMainWindow(static_cast<QWidget *>(nullptr)));
    EXPECT_TRUE(MarkAsApplicationMainWindow(&window));
    EXPECT_TRUE(ZrWindowEndpoint::isPublished());
    EXPECT_TRUE(IsApplicationMainWindow(handle));
    EXPECT_FALSE(MarkAsApplicationMainWindow(handle));
    EXPECT_TRUE(IsApplicationMainWindow(handle));
}

TEST_F(ZrProcessWindowsTest, OwnMainWindowIsTheMarkedOneElseTheFirstVisible)
{
    const DWORD self = DWORD(getpid());
    QWidget first;
    QWidget second;
    const HWND firstHandle = GetHWNDForWidget(&first);
    const HWND secondHandle = GetHWNDForWidget(&second);

    // Only hidden windows and no mark: nothing, and the modal output stays as it was.
    HWND modal = reinterpret_cast<HWND>(uintptr_t(0x1234));
    EXPECT_EQ(FindFirstProcessMainWindow(self, &modal), nullptr);
    EXPECT_EQ(modal, reinterpret_cast<HWND>(uintptr_t(0x1234)));

    second.show();
    // Without a mark only visible windows count, so second is found although first was created
    // earlier. A hit also writes the modal output, here null.
    EXPECT_EQ(FindFirstProcessMainWindow(self, &modal), secondHandle);
    EXPECT_EQ(modal, nullptr);

    ASSERT_TRUE(MarkAsApplicationMainWindow(firstHandle));
    // first is still hidden: the mark outweighs visibility.
    EXPECT_EQ(FindFirstProcessMainWindow(self), firstHandle);
    EXPECT_EQ(FindFirstProcessMainWindow(0), nullptr);
}

TEST_F(ZrProcessWindowsTest, ModalWindowIsAVisibleWindowWhoseOwnerWaits)
{
    const DWORD self = DWORD(getpid());
    QWidget owner;
    owner.show();
    QDialog dialog(&owner);
    dialog.setModal(true);
    dialog.show();
    const HWND ownerHandle = GetHWNDForWidget(&owner);
    const HWND dialogHandle = GetHWNDForWidget(&dialog);
    ASSERT_TRUE(MarkAsApplicationMainWindow(ownerHandle));

    EXPECT_TRUE(IsModalWindow(dialogHandle));
    EXPECT_FALSE(IsModalWindow(ownerHandle));
    EXPECT_FALSE(IsModalWindow(nullptr));
    HWND modal = nullptr;
    EXPECT_EQ(FindFirstProcessMainWindow(self, &modal), ownerHandle);
    EXPECT_EQ(modal, dialogHandle);
    EXPECT_EQ(FindFirstProcessModalWindow(self), dialogHandle);

    // Qt applies a change of modality only when a window is shown again, so the dialog is hidden
    // before setModal(false) and shown after it.
    dialog.hide();
    EXPECT_FALSE(IsModalWindow(dialogHandle));
    EXPECT_EQ(FindFirstProcessModalWindow(self), nullptr);

    // A modeless window counts when its owner is disabled behind it.
    dialog.setModal(false);
    dialog.show();
    EXPECT_FALSE(IsModalWindow(dialogHandle));
    owner.setEnabled(false);
    EXPECT_TRUE(IsModalWindow(dialogHandle));
}

TEST_F(ZrProcessWindowsTest, SearchByNameNeverListsTheCallingProcess)
{
    const QString program = QCoreApplication::applicationFilePath();
    std::vector<std::pair<DWORD, QString>> processes {{1u, QStringLiteral("kept")}};
    ASSERT_TRUE(FindProcessesByName(programPattern(program), processes, false));
    ASSERT_FALSE(processes.empty());
    EXPECT_EQ(processes.front(), std::make_pair(1u, QStringLiteral("kept")));
    for (const auto &process : processes)
        EXPECT_NE(process.first, DWORD(getpid()));

    QWidget window;
    ASSERT_TRUE(MarkAsApplicationMainWindow(&window));
    // By process number the calling process finds its own window; by name it is passed over even
    // with a marked one.
    EXPECT_EQ(FindFirstProcessMainWindow(programPattern(program), true), nullptr);
}

TEST_F(ZrProcessWindowsTest, CommandLineReachesTheMarkedWindowOfAnotherProcess)
{
    const QString program = QCoreApplication::applicationFilePath();
    Child child(program, "mark");
    ASSERT_TRUE(child.ready());

    HWND modal = reinterpret_cast<HWND>(uintptr_t(0x1234));
    const HWND window = FindFirstProcessMainWindow(programPattern(program), true, &modal);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ZrWindowTable::processId(window), child.processId());
    EXPECT_EQ(modal, nullptr);
    EXPECT_TRUE(IsApplicationMainWindow(window));
    EXPECT_EQ(FindFirstProcessMainWindow(child.processId()), window);

    // The hand-over's payload: arguments in UTF-16 joined by U+0000, empty ones included.
    const QStringList arguments {program, QString(), QStringLiteral("/P=C:\\Daten\\Workstation.ini"),
                                 QStringLiteral("Grüße «€» \U0001F600"), QString()};
    const QByteArray payload = utf16Bytes(arguments.join(QChar(0)));
    LRESULT answer = 0;
    ASSERT_TRUE(ZrWindowEndpoint::sendCopyData(window, 1135, payload, &answer));
    EXPECT_EQ(answer, kChildAnswer);

    const auto received = child.received();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, identifierAndData(1135, payload));
    // The digits of the identifier hold no line feed, so the first one ends them: after "1135\n"
    // the data starts at offset 5.
    const QByteArray data = received->mid(received->indexOf('\n') + 1);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2);
    // Without KeepEmptyParts the two empty arguments would be lost and 3 of the 5 would remain.
    EXPECT_EQ(text.split(QChar(0), Qt::KeepEmptyParts), arguments);
}

TEST_F(ZrProcessWindowsTest, ProcessWithoutMarkedWindowIsNotFound)
{
    const QString program = QCoreApplication::applicationFilePath();
    Child child(program, "plain");
    ASSERT_TRUE(child.ready());

    // Its endpoint answers and lists the window, but nothing marks it as the main window.
    const QVector<ZrWindowTable::ZrWindowEntry> windows = ZrWindowTable::windows(child.processId());
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(IsApplicationMainWindow(windows[0].window));
    HWND modal = reinterpret_cast<HWND>(uintptr_t(0x1234));
    EXPECT_EQ(FindFirstProcessMainWindow(child.processId(), &modal), nullptr);
    EXPECT_EQ(modal, reinterpret_cast<HWND>(uintptr_t(0x1234)));
    EXPECT_EQ(FindFirstProcessMainWindow(programPattern(program), true), nullptr);

    ASSERT_TRUE(ZrWindowEndpoint::sendCopyData(windows[0].window, 1, QByteArray()));
    EXPECT_EQ(child.received(), identifierAndData(1, QByteArray()));
}

TEST_F(ZrProcessWindowsTest, SameDirectoryLeavesOutTheSameProgramElsewhere)
{
    // The same program under its own name in another folder, on the same file system.
    const QString program = QCoreApplication::applicationFilePath();
    QTemporaryDir elsewhere(QFileInfo(program).absolutePath() + QStringLiteral("/window-test-XXXXXX"));
    ASSERT_TRUE(elsewhere.isValid());
    const QString copy = elsewhere.filePath(QFileInfo(program).fileName());
    // A hard link gives the program a second path without copying its data; where it cannot be
    // made, a copy serves.
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(copy).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(program, copy));
    }

    Child child(copy, "mark");
    ASSERT_TRUE(child.ready());
    // The flag true accepts only programs from the caller's own folder, so the child one folder
    // deeper is left out; false finds it.
    EXPECT_EQ(FindFirstProcessMainWindow(programPattern(program), true), nullptr);
    const HWND window = FindFirstProcessMainWindow(programPattern(program), false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ZrWindowTable::processId(window), child.processId());
    ASSERT_TRUE(ZrWindowEndpoint::sendCopyData(window, 2, QByteArray("x")));
    EXPECT_EQ(child.received(), identifierAndData(2, QByteArray("x")));
}

TEST_F(ZrProcessWindowsTest, WindowIdsNameTheWidgetBothWays)
{
    QWidget window;
    const quint32 id = GetWindowIdForWidget(&window);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(id, static_cast<quint32>(reinterpret_cast<quintptr>(GetHWNDForWidget(&window))));
    EXPECT_EQ(GetWidgetForWindowId(id), &window);
    EXPECT_EQ(GetWindowIdForWidget(nullptr), 0u);
    EXPECT_EQ(GetWidgetForWindowId(0), nullptr);
    // A number that was not handed out for a widget yields null, like 0.
    EXPECT_EQ(GetWidgetForWindowId(id + 1000), nullptr);
    QWidget other;
    EXPECT_NE(GetWindowIdForWidget(&other), id);
}
