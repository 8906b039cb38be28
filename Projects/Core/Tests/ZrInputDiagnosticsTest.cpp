/*
 * Checks the lines that the input diagnostics write to the log for focus, key and mouse events.
 * The fixture installs a Qt message handler that collects the logger's mirrored messages in a
 * list; a test then configures the levels, calls Install, produces events and compares the
 * collected lines. The native tracer is tested in two ways: its formatting functions directly, and
 * the whole path with an Xvfb server, where this executable starts itself again as a child, sends
 * it keys over xcb and reads the child's trace.log.
 */
#include "ZrInputDiagnostics.h"
#include "ZrInputDiagnosticsNativeTracer.h"
#include "ZrInputDiagnosticsQtTracer.h"

#include "ZrLogger.h"
#include "ZrProcessWindows.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Environment variable that hands the log folder to the child process. Where it is not set, the
// child test skips itself.
constexpr char kNativeChild[] = "ZR_TEST_INPUT_TRACE_LOG";

// A Qt message handler is a plain function without captures, so it reaches the running test's list
// through this pointer. SetUp sets it and TearDown clears it.
QStringList *s_traced = nullptr;

// The logger mirrors a message as QDebug writes a string: quoted, with escapes.
QString unquoted(const QString &message)
{
    // The size check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (message.size() < 2 || !message.startsWith(QLatin1Char('"'))
        || !message.endsWith(QLatin1Char('"')))
        return message;
    QString text;
    for (int i = 1; i < message.size() - 1; ++i) {
        QChar c = message.at(i);
        // The bound leaves out the closing quote, so a backslash right before it is kept as a
        // character. After other backslashes the next character is taken: \n and \t become the
        // control characters, and an escaped quote or backslash loses its escape.
        if (c == QLatin1Char('\\') && i + 1 < message.size() - 1) {
            c = message.at(++i);
            if (c == QLatin1Char('n'))
                c = QLatin1Char('\n');
            else if (c == QLatin1Char('t'))
                c = QLatin1Char('\t');
        }
        text += c;
    }
    return text;
}

// Writes a log configuration with the three diagnostics loggers at the given levels and a file
// appender "trace.log" into the folder.
void writeLogConfiguration(const QString &folder, const char *summary, const char *qtTracer,
                           const char *nativeTracer)
{
    // Truncate lets a test call this repeatedly with the same folder, each configuration replacing
    // the last. A failed ASSERT here leaves this helper, not the test that called it.
    QFile properties(folder + QStringLiteral("/log.properties"));
    ASSERT_TRUE(properties.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The four texts go in with one arg() call, so a percent sign in the folder name is not taken
    // for another placeholder.
    properties.write(QStringLiteral("log4cpp.rootCategory=INFO, file\n"
                                    "log4cpp.category.ZrCore.ZrInputDiagnostics=%1\n"
                                    "log4cpp.category.ZrCore.ZrInputDiagnosticsQtTracer=%2\n"
                                    "log4cpp.category.ZrCore.ZrInputDiagnosticsNativeTracer=%3\n"
                                    "log4cpp.appender.file=FileAppender\n"
                                    "log4cpp.appender.file.fileName=%4/trace.log\n"
                                    "log4cpp.appender.file.layout=BasicLayout\n")
                         .arg(QLatin1String(summary), QLatin1String(qtTracer),
                              QLatin1String(nativeTracer), folder)
                         .toLocal8Bit());
}

// The configuration has to be on disk before the logger is initialized with its folder.
void configureLogging(const QString &folder, const char *summary, const char *qtTracer,
                      const char *nativeTracer)
{
    writeLogConfiguration(folder, summary, qtTracer, nativeTracer);
    ZrLogger::initialize(folder);
}

// An application of its own per test (the Qt tracer goes with it), the log's mirror captured and
// the loggers set back to INFO afterwards.
class ZrInputDiagnosticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        s_traced = &m_traced;
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) {
                if (s_traced)
                    s_traced->append(unquoted(message));
            });
    }

    // The previous handler comes back first, so nothing reaches the list while the pointer is
    // cleared and the logger is set up again. The folder still exists at this point, as the
    // members are destroyed after TearDown.
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        s_traced = nullptr;
        configureLogging(m_folder.path(), "INFO", "INFO", "INFO");
    }

    // QApplication keeps references to argc and argv, so both are fixture members, which outlive
    // the application held by a test.
    std::unique_ptr<QApplication> makeApplication()
    {
        return std::make_unique<QApplication>(m_argc, m_argv);
    }

    // The first or last traced line that starts with the prefix; empty when there is none.
    QString firstLine(const QString &prefix) const
    {
        for (const QString &line : m_traced) {
            if (line.startsWith(prefix))
                return line;
        }
        return QString();
    }
    QString lastLine(const QString &prefix) const
    {
        for (auto it = m_traced.crbegin(); it != m_traced.crend(); ++it) {
            if (it->startsWith(prefix))
                return *it;
        }
        return QString();
    }

    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QTemporaryDir m_folder;
    QStringList m_traced;
    QtMessageHandler m_previous = nullptr;
};

// Key and focus tests need an active window, because a widget in an inactive one does not get the
// keyboard focus. The wait ends after 30 seconds with a failure.
void showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
}

} // namespace

TEST_F(ZrInputDiagnosticsTest, LoggerLevelsDecideWhatIsInstalledAndTheSummarySaysSo)
{
    struct Case
    {
        const char *summary;
        const char *qtTracer;
        const char *nativeTracer;
        bool installed;
        // Null stands for a configuration in which no summary line is expected.
        const char *line;
    };
    // Offscreen there is no native event stream to trace.
    const Case cases[] = {
        {"INFO", "INFO", "INFO", false, nullptr},
        {"INFO", "DEBUG", "INFO", true, "Input diagnostics active (qtTracer=1, nativeTracer=0)"},
        {"INFO", "INFO", "DEBUG", false, nullptr},
        {"INFO", "DEBUG", "DEBUG", true, "Input diagnostics active (qtTracer=1, nativeTracer=0)"},
        {"WARN", "DEBUG", "INFO", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.summary) + "/" + c.qtTracer + "/" + c.nativeTracer);
        const auto application = makeApplication();
        configureLogging(m_folder.path(), c.summary, c.qtTracer, c.nativeTracer);
        // Cleared after the logger is configured, so that what remains comes from the two Install
        // calls alone.
        m_traced.clear();
        ZrInputDiagnostics::Install();
        ZrInputDiagnostics::Install();
        const auto tracers = application->findChildren<ZrInputDiagnosticsQtTracer *>();
        EXPECT_EQ(tracers.size(), c.installed ? 1 : 0);
        // The second Install repeats the summary but must not add a second tracer. With the
        // summary logger at WARN the tracer is there and the summary is not.
        const QStringList expected = c.line ? QStringList{c.line, c.line} : QStringList();
        EXPECT_EQ(m_traced, expected);
        // Nothing traced while the tracer is off.
        QObject target;
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        // One focus event adds one line where the tracer is installed: INFO/DEBUG/INFO goes from 2
        // lines to 3, WARN/DEBUG/INFO from 0 to 1.
        QCoreApplication::sendEvent(&target, &focus);
        EXPECT_EQ(m_traced.size(), expected.size() + (c.installed ? 1 : 0));
    }
}

TEST_F(ZrInputDiagnosticsTest, TabMovesFocusWithOutAndInLinesAndFocusReasonsHaveTheirNames)
{
    const auto application = makeApplication();
    configureLogging(m_folder.path(), "INFO", "DEBUG", "INFO");
    ZrInputDiagnostics::Install();
    QWidget window;
    window.setObjectName(QStringLiteral("form"));
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit;
    first->setObjectName(QStringLiteral("first"));
    auto *second = new QLineEdit;
    second->setObjectName(QStringLiteral("second"));
    layout->addWidget(first);
    layout->addWidget(second);
    showActive(window);
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    // Drops the lines from showing the window and from the first setFocus, so the checks below see
    // just the Tab key's effects.
    m_traced.clear();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    // 0x1000001 is Qt::Key_Tab. The widget itself is given with its object name, its ancestors by
    // class alone: the window's name "form" does not appear.
    EXPECT_EQ(firstLine(QStringLiteral("KEY ")),
              QStringLiteral("KEY key=0x1000001 mod=0x0 -> QLineEdit(first) < QWidget"));
    EXPECT_TRUE(m_traced.contains(QStringLiteral("FOCUS-OUT [Tab] QLineEdit(first) < QWidget")))
        << qPrintable(m_traced.join('\n'));
    EXPECT_TRUE(m_traced.contains(QStringLiteral("FOCUS-IN  [Tab] QLineEdit(second) < QWidget")))
        << qPrintable(m_traced.join('\n'));
    // The order is meaningful because both lines were checked to be present above; indexOf would
    // give -1 for an absent one and could satisfy the comparison.
    EXPECT_LT(m_traced.indexOf(QStringLiteral("FOCUS-OUT [Tab] QLineEdit(first) < QWidget")),
              m_traced.indexOf(QStringLiteral("FOCUS-IN  [Tab] QLineEdit(second) < QWidget")));

    struct Reason
    {
        int reason;
        const char *name;
    };
    // The numbers are the values of Qt::FocusReason: 7 is OtherFocusReason, which setFocus() uses
    // by default, and 8 is NoFocusReason, which gets no name of its own.
    const Reason reasons[] = {{0, "Mouse"}, {1, "Tab"},      {2, "Backtab"}, {3, "ActiveWindow"},
                              {4, "Popup"}, {5, "Shortcut"}, {6, "MenuBar"}, {7, "Other/setFocus"},
                              {8, "?"}};
    QObject target;
    target.setObjectName(QStringLiteral("target"));
    for (const Reason &r : reasons) {
        m_traced.clear();
        QFocusEvent out(QEvent::FocusOut, static_cast<Qt::FocusReason>(r.reason));
        QCoreApplication::sendEvent(&target, &out);
        // The target has no parent, so the description ends after its name, without a "<" part.
        EXPECT_EQ(m_traced,
                  QStringList(
                      QStringLiteral("FOCUS-OUT [%1] QObject(target)").arg(QLatin1String(r.name))));
    }
    EXPECT_EQ(ZrInputDiagnosticsQtTracer::describe(nullptr), QStringLiteral("<null>"));
}

TEST_F(ZrInputDiagnosticsTest, DeepWidgetIsDescribedWithSixAncestorsAndItsWholeFocusChain)
{
    const auto application = makeApplication();
    configureLogging(m_folder.path(), "INFO", "DEBUG", "INFO");
    ZrInputDiagnostics::Install();
    QWidget top;
    top.setObjectName(QStringLiteral("top"));
    top.resize(200, 200);
    QWidget *widget = &top;
    QWidget *third = nullptr;
    // Nests level1 to level8 inside top. Afterwards widget points to level8, the innermost one,
    // and third to level3.
    for (int level = 1; level <= 8; ++level) {
        widget = new QWidget(widget);
        widget->setObjectName(QStringLiteral("level%1").arg(level));
        widget->resize(200, 200);
        if (level == 3)
            third = widget;
    }
    // On the stack although it has a parent: declared after top, it is destroyed first and leaves
    // its parent's child list before top deletes its children.
    QLineEdit proxy(third);
    proxy.setObjectName(QStringLiteral("proxy"));
    third->setFocusProxy(&proxy);
    // Qt::StrongFocus has the value 11, which is the policy expected in the first line of the
    // chain.
    widget->setFocusPolicy(Qt::StrongFocus);
    showActive(top);
    m_traced.clear();
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    // Level8 has eight ancestors, level7 to level1 and top; the description stops after six of
    // them.
    const QString description
        = QStringLiteral("QWidget(level8)") + QStringLiteral(" < QWidget").repeated(6);
    // Unlike the description, the chain runs to the window: one line for level8, then eight for
    // levels 7 to 0, where 0 stands for top. Level3 shows its proxy, whose own ancestors are
    // level3, level2, level1 and top, hence four times "< QWidget".
    QString chain = QStringLiteral("\n      QWidget policy=11 proxy=-");
    for (int level = 7; level >= 0; --level) {
        chain += QStringLiteral("\n      QWidget policy=0 proxy=%1")
                     .arg(level == 3 ? QStringLiteral(
                              "QLineEdit(proxy) < QWidget < QWidget < QWidget < QWidget")
                                     : QStringLiteral("-"));
    }
    EXPECT_EQ(firstLine(QStringLiteral("MOUSE-PRESS")),
              QStringLiteral("MOUSE-PRESS   -> ") + description + chain);
    // The release gets the description without the chain.
    EXPECT_EQ(firstLine(QStringLiteral("MOUSE-RELEASE")),
              QStringLiteral("MOUSE-RELEASE -> ") + description);
}

TEST_F(ZrInputDiagnosticsTest, KeysOfAFieldThatHidesItsTextAreTracedWithoutTheirCode)
{
    const auto application = makeApplication();
    configureLogging(m_folder.path(), "INFO", "DEBUG", "INFO");
    ZrInputDiagnostics::Install();
    struct Case
    {
        const char *name;
        QLineEdit::EchoMode echo;
        Qt::InputMethodHints hints;
        Qt::KeyboardModifiers modifiers;
        const char *line;
    };
    // Masking depends on the echo mode or on one of two input method hints, and replaces the key
    // code alone: the modifiers stay readable, as 0x2000000 for Shift in the "password while
    // edited" case.
    const Case cases[] = {
        {"normal", QLineEdit::Normal, Qt::ImhNone, Qt::NoModifier,
         "KEY key=0x41 mod=0x0 -> QLineEdit(edit) < QWidget"},
        {"normal with shift", QLineEdit::Normal, Qt::ImhNone, Qt::ShiftModifier,
         "KEY key=0x41 mod=0x2000000 -> QLineEdit(edit) < QWidget"},
        {"password", QLineEdit::Password, Qt::ImhNone, Qt::NoModifier,
         "KEY key=* mod=0x0 -> QLineEdit(edit) < QWidget"},
        {"no echo", QLineEdit::NoEcho, Qt::ImhNone, Qt::NoModifier,
         "KEY key=* mod=0x0 -> QLineEdit(edit) < QWidget"},
        {"password while edited", QLineEdit::PasswordEchoOnEdit, Qt::ImhNone, Qt::ShiftModifier,
         "KEY key=* mod=0x2000000 -> QLineEdit(edit) < QWidget"},
        {"sensitive hint", QLineEdit::Normal, Qt::ImhSensitiveData, Qt::NoModifier,
         "KEY key=* mod=0x0 -> QLineEdit(edit) < QWidget"},
        {"hidden hint", QLineEdit::Normal, Qt::ImhHiddenText, Qt::NoModifier,
         "KEY key=* mod=0x0 -> QLineEdit(edit) < QWidget"},
    };
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edit"));
    layout->addWidget(edit);
    showActive(window);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edit->setEchoMode(c.echo);
        // Has to follow setEchoMode, which changes the hints itself. That way the password and
        // no-echo cases run with ImhNone, and the echo mode alone must cause the masking.
        edit->setInputMethodHints(c.hints);
        edit->setFocus();
        m_traced.clear();
        // With a modifier the Shift key itself is pressed first.
        QTest::keyClick(edit, Qt::Key_A, c.modifiers);
        // Shift plus A gives two KEY lines, one for Shift and one for A; the last is the one to
        // compare.
        EXPECT_EQ(lastLine(QStringLiteral("KEY ")), QLatin1String(c.line));
        // "KEY key=" is 8 characters long, so index 8 holds '*' for a masked key and the '0' of
        // "0x41" otherwise. For a masked field no traced line may carry a code, the one for Shift
        // included.
        EXPECT_EQ(c.line[8] == '*',
                  !m_traced.join(QLatin1Char('\n')).contains(QLatin1String("key=0x")));
    }
}

TEST(ZrInputDiagnosticsNativeTracer, LinePiecesAreFormattedAsTheMessagesOfTheNativeLayer)
{
    using namespace ZrInputDiagnosticsNativeTracer;
    struct Case
    {
        unsigned message;
        uint64_t wParam;
        bool masked;
        const char *name;
        const char *detail;
    };
    // Names are padded to 16 characters, the length of WM_MOUSEACTIVATE, so that the columns line
    // up. Parameters are split into 16-bit halves: 0x20001 gives state=1, and 0x30007 gives id=7
    // and notify=3. Key codes have at least two hex digits, 9 becoming 0x09 while 0x1ff keeps
    // three. A number without a name, such as 15, gives two empty texts.
    const Case cases[] = {
        {WmActivate, 0x20001, false, "WM_ACTIVATE     ", "  state=1"},
        {WmSetFocus, 0, false, "WM_SETFOCUS     ", "  lostBy=<null>"},
        {WmKillFocus, 0, false, "WM_KILLFOCUS    ", "  goesTo=<null>"},
        {WmActivateApp, 1, false, "WM_ACTIVATEAPP  ", "  active=1"},
        {WmMouseActivate, 0, false, "WM_MOUSEACTIVATE", ""},
        {WmKeyDown, 9, false, "WM_KEYDOWN      ", "  vk=0x09"},
        {WmKeyDown, 0x26, false, "WM_KEYDOWN      ", "  vk=0x26"},
        {WmKeyDown, 0x1ff, false, "WM_KEYDOWN      ", "  vk=0x1ff"},
        {WmKeyDown, 0x26, true, "WM_KEYDOWN      ", "  vk=*"},
        {WmSysKeyDown, 0x40, false, "WM_SYSKEYDOWN   ", "  vk=0x40"},
        {WmCommand, 0x30007, false, "WM_COMMAND      ", "  id=7 notify=3"},
        {WmLButtonDown, 0, false, "WM_LBUTTONDOWN  ", ""},
        {WmLButtonUp, 0, false, "WM_LBUTTONUP    ", ""},
        {15, 0, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(messageName(c.message), QLatin1String(c.name));
        // The third argument describes the other window and shows up just in the two focus
        // messages, after lostBy= or goesTo=.
        EXPECT_EQ(messageDetail(c.message, c.wParam, QStringLiteral("<null>"), c.masked),
                  QLatin1String(c.detail));
    }
    // The window number is written with eight hex digits. Number 0 gives "<null>" whatever class
    // and title are passed, and both texts are cut after 95 characters.
    EXPECT_EQ(describeWindow(0x1a2b, QStringLiteral("QWidget"), QStringLiteral("Title")),
              QStringLiteral("00001a2b 'QWidget' \"Title\""));
    EXPECT_EQ(describeWindow(0x2600007, QString(), QString()), QStringLiteral("02600007 '' \"\""));
    EXPECT_EQ(describeWindow(0, QStringLiteral("QWidget"), QStringLiteral("Title")),
              QStringLiteral("<null>"));
    EXPECT_EQ(describeWindow(1, QString(100, QLatin1Char('c')), QString(100, QLatin1Char('t'))),
              QStringLiteral("00000001 '%1' \"%2\"")
                  .arg(QString(95, QLatin1Char('c')), QString(95, QLatin1Char('t'))));
}

// The child of the X server test: a window on the "xcb" platform with a plain and a password
// field. It prints its X id and window number, moves the focus to the password field after the
// first key press ("next") and ends after the second.
TEST(ZrInputDiagnosticsNativeChild, TracesItsWindow)
{
    // In an ordinary run the variable is not set and the test is skipped; the X server test sets
    // it for the process it starts.
    const QString logFolder = QFile::decodeName(qgetenv(kNativeChild));
    if (logFolder.isEmpty())
        GTEST_SKIP() << "the child of the X server test";
    int argc = 1;
    char name[] = "child";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZrLogger::initialize(logFolder);
    ZrInputDiagnostics::Install();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Input probe"));
    auto *layout = new QVBoxLayout(&window);
    auto *plain = new QLineEdit;
    auto *secret = new QLineEdit;
    secret->setEchoMode(QLineEdit::Password);
    layout->addWidget(plain);
    layout->addWidget(secret);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    plain->setFocus();

    // Counts key presses as they arrive at a line edit. An application-wide filter also sees the
    // same press on its way through the window object, and the cast keeps that from being counted
    // twice.
    struct Keys : QObject
    {
        QLineEdit *secret;
        int presses = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
                if (++presses == 1) {
                    // The focus moves before "next" is printed, so the parent's second key lands
                    // in the password field.
                    secret->setFocus();
                    std::printf("next\n");
                    // Standard output is a pipe here and therefore buffered; without the flush the
                    // parent would wait for a line that is still in this process.
                    std::fflush(stdout);
                } else {
                    // Quitting through the event loop lets the current key press be delivered to
                    // the end first.
                    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
                }
            }
            // The key goes on to the field; the filter just watches.
            return false;
        }
    } keys;
    keys.secret = secret;
    application.installEventFilter(&keys);
    // Printed after the filter is installed, because the parent sends its first key as soon as it
    // has read this line.
    std::printf("window: %llu %u\n", static_cast<unsigned long long>(window.winId()),
                GetWindowIdForWidget(&window));
    std::fflush(stdout);
    // Ends the child with code 3 if the keys do not arrive within 60 seconds, which fails the
    // check of exec() below.
    QTimer::singleShot(60000, &application, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(application.exec(), 0);
}

// Starts Xvfb, then this executable as a child on that display, and reads the child's window ids
// from its output. It sends one key to the plain field and, after "next", one to the password
// field. When the child has ended, its trace.log is searched for the expected native lines.
TEST(ZrInputDiagnosticsNativeTracer, XServerFocusAndKeysAreTracedAsWindowMessages)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const QString xvfbProgram = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    ASSERT_FALSE(xvfbProgram.isEmpty()) << "Xvfb comes with the install script";
    QProcess xvfb;
    // The server picks a free display and writes its number to standard output.
    xvfb.start(xvfbProgram,
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
    QByteArray number;
    // The number may arrive in pieces, so it counts as complete when its newline is there. A
    // timeout or the end of the server ends the loop and fails the check below.
    while (!number.contains('\n') && xvfb.waitForReadyRead(30000))
        number += xvfb.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << xvfb.readAllStandardError().constData();
    const QByteArray display = ':' + number.trimmed();

    QTemporaryDir logFolder;
    // With the Qt tracer off, the key and focus lines in the log must come from the native tracer.
    writeLogConfiguration(logFolder.path(), "INFO", "INFO", "DEBUG");
    QProcess child;
    QProcessEnvironment environment = ZrTest::xcbChildEnvironment(QString::fromLatin1(display));
    environment.insert(QString::fromLatin1(kNativeChild), logFolder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs the same test executable again, limited to the child test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ZrInputDiagnosticsNativeChild.*")});

    QByteArray output;
    // Gathers the child's output and looks for the marker before waiting, so a marker that came
    // along with earlier output is found as well.
    auto readUntil = [&](const QByteArray &marker) {
        while (!output.contains(marker)) {
            if (!child.waitForReadyRead(30000))
                return false;
            output += child.readAllStandardOutput();
        }
        return true;
    };
    ASSERT_TRUE(readUntil("window: ")) << output.constData();
    const int start = output.indexOf("window: ");
    // The marker may have been read before the rest of its line; the ids can be cut out once the
    // newline has arrived.
    while (output.indexOf('\n', start) < 0 && child.waitForReadyRead(30000))
        output += child.readAllStandardOutput();
    ASSERT_GE(start, 0) << output.constData();
    // The marker is 8 characters long. With start at 0, "window: 4194311 7" has its newline at 17,
    // so 9 characters from position 8 are taken and split into "4194311" and "7". Other test
    // output may precede it, hence the offset.
    const QList<QByteArray> ids
        = output.mid(start + 8, output.indexOf('\n', start) - start - 8).split(' ');
    ASSERT_EQ(ids.size(), 2);
    const xcb_window_t xid = ids[0].toUInt();
    const uint number32 = ids[1].toUInt();

    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto sendKey = [&](xcb_keycode_t code) {
        xcb_key_press_event_t press{};
        press.response_type = XCB_KEY_PRESS;
        press.detail = code;
        press.time = XCB_CURRENT_TIME;
        press.root = root;
        press.event = xid;
        press.child = XCB_WINDOW_NONE;
        press.same_screen = 1;
        // Sends a fixed 32 bytes, the size of the key press structure, straight to the child's
        // window.
        xcb_send_event(connection, 0, xid, XCB_EVENT_MASK_KEY_PRESS,
                       reinterpret_cast<const char *>(&press));
        // xcb collects requests; without the flush the key could stay in this process while the
        // test waits for the answer.
        xcb_flush(connection);
    };
    // Keycode 38 is 0x26, the code expected in the log for the plain field. Waiting for "next"
    // before the second key ensures that the password field has the focus by then.
    sendKey(38);
    ASSERT_TRUE(readUntil("next\n")) << output.constData();
    sendKey(39);
    const bool finished = child.waitForFinished(60000);
    xcb_disconnect(connection);
    // Connection and server are shut down before the result is checked, since a failed ASSERT
    // would return and skip this.
    xvfb.terminate();
    xvfb.waitForFinished(30000);
    ASSERT_TRUE(finished);
    EXPECT_EQ(child.exitCode(), 0) << output.constData();

    QFile log(logFolder.filePath(QStringLiteral("trace.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString traced = QString::fromLocal8Bit(log.readAll());
    // Built with the tracer's own function from the number the child printed, so the searches
    // below match lines about exactly this window.
    const QString window = ZrInputDiagnosticsNativeTracer::describeWindow(
        number32, QStringLiteral("QWidget"), QStringLiteral("Input probe"));
    EXPECT_TRUE(
        traced.contains(QStringLiteral("Input diagnostics active (qtTracer=0, nativeTracer=1)")))
        << qPrintable(traced);
    EXPECT_TRUE(traced.contains(
        QStringLiteral("NATIVE post WM_SETFOCUS      %1  lostBy=<null>").arg(window)))
        << qPrintable(traced);
    EXPECT_TRUE(
        traced.contains(QStringLiteral("NATIVE post WM_KEYDOWN       %1  vk=0x26").arg(window)))
        << qPrintable(traced);
    EXPECT_TRUE(
        traced.contains(QStringLiteral("NATIVE post WM_KEYDOWN       %1  vk=*").arg(window)))
        << qPrintable(traced);
    // Keycode 39 is 0x27. It went to the password field, so the log may show it as vk=* but not
    // with its code.
    EXPECT_FALSE(traced.contains(QStringLiteral("vk=0x27"))) << qPrintable(traced);
}
