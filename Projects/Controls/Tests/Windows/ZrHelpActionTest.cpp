/*
 * Tests the help action: how its context becomes an alias, which keys it takes, and the menu with
 * its two tools. Results are read from the clipboard, from a URL handler registered for the test,
 * and from a file. The F1 test runs this program a second time as a child, beside a small script
 * that writes down the contexts it is started with.
 */
#include "ZrControlsTestSupport.h"
#include "ZrHelpAction.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QUrlQuery>

namespace {

using ZrHelpActionTest = ZrWidgetTest;

// The variable has two uses: being set tells the test that it runs as the child, and its value is
// the path of the file the script appends to.
const char *const s_childRecord = "ZR_TEST_HELP_ACTION_RECORD";

// Receives the URLs QDesktopServices hands to the scheme's handler.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this by name through the meta-object, so it must stay a slot called
    // "handle".
    void handle(const QUrl &url) { urls.append(url); }
};

// Returns what the receiver answered, including an event filter on it; true means that the key was
// taken.
bool sendKey(QObject *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key, modifiers);
    return QCoreApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(ZrHelpActionTest, ContextComesFromTheWindowClassOrAFixedText)
{
    QPushButton window;
    // The cast picks the constructor that derives the context from an object, here from its class
    // name; the second argument is the parent.
    ZrHelpAction action(static_cast<QObject *>(&window), &window);
    EXPECT_EQ(action.context(), "QPushButton");
    EXPECT_EQ(action.helpAlias(), "qpushbutton");
    action.setContext("Main::Address:Window");
    EXPECT_EQ(action.context(), "Main::Address:Window");
    // The alias is in lower case, and both "::" and ":" become a single hyphen.
    EXPECT_EQ(action.helpAlias(), "main-address-window");
    EXPECT_EQ(action.text(), "Help");
    EXPECT_EQ(action.toolTip(), "Shows context-sensitive help");

    // Calling an empty std::function would throw, so the action has to check for it and gives an
    // empty context.
    ZrHelpAction empty(std::function<QString()>(), nullptr);
    EXPECT_EQ(empty.context(), QString());
}

TEST_F(ZrHelpActionTest, KeysOtherThanF1PassAndANullParentWatchesNothing)
{
    QWidget watched;
    ZrHelpAction action(QStringLiteral("Context"), &watched);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    EXPECT_FALSE(action.eventFilter(&watched, &f2));
    QEvent other(QEvent::MouseButtonPress);
    EXPECT_FALSE(action.eventFilter(&watched, &other));

    ZrHelpAction orphan(QStringLiteral("Context"), nullptr);
    EXPECT_EQ(orphan.parent(), nullptr);
}

TEST_F(ZrHelpActionTest, MenusHoldTheHelpActionAndTheTwoTools)
{
    QWidget window;
    auto *action = new ZrHelpAction(QStringLiteral("Main::Window"), &window);
    // Without a menu there is nothing to fill, which is reported as false.
    EXPECT_FALSE(action->addInternalHelpToolActions(nullptr));

    QToolButton button(&window);
    button.setDefaultAction(action);
    ZrHelpAction::AttachInternalHelpToolsMenu(&button);
    ASSERT_NE(button.menu(), nullptr);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    const QList<QAction *> entries = button.menu()->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0], action);
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2]->text(), "Copy help alias");
    EXPECT_EQ(entries[3]->text(), "Open help alias in help administration");

    // A button whose default action is no help action stays as it is.
    QToolButton plain(&window);
    plain.setDefaultAction(new QAction("Other", &plain));
    ZrHelpAction::AttachInternalHelpToolsMenu(&plain);
    EXPECT_EQ(plain.menu(), nullptr);
    // A null button is accepted and ignored.
    ZrHelpAction::AttachInternalHelpToolsMenu(nullptr);

    entries[2]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "main-window");

    // The administration page goes to the desktop's handler of its scheme.
    UrlRecorder recorder;
    // The handler keeps a real browser from opening. It is removed right after the trigger because
    // the recorder is a local object.
    QDesktopServices::setUrlHandler("https", &recorder, "handle");
    entries[3]->trigger();
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(recorder.urls.size(), 1);
    const QUrlQuery query(recorder.urls.first());
    EXPECT_EQ(query.queryItemValue("tab"), "aliases");
    EXPECT_EQ(query.queryItemValue("alias"), "main-window");
    // The order of the parameters counts too: "tab" comes before "alias".
    EXPECT_EQ(query.queryItems().first().first, "tab");
}

// F1 opens the help on the key press only. The help browser is looked for beside the program,
// so a copy of this test program runs from a folder with a stand-in browser that records every
// start as one line.
TEST_F(ZrHelpActionTest, PressAndReleaseOfF1OpenTheHelpOnce)
{
    // The child takes this branch and returns; without it each child would copy the program and
    // start another child.
    if (qEnvironmentVariableIsSet(s_childRecord)) {
        QWidget window;
        ZrHelpAction action(QStringLiteral("First::Window"), &window);
        EXPECT_TRUE(sendKey(&window, QEvent::KeyPress, Qt::Key_F1));
        // The release is taken as well but must not open the help again.
        EXPECT_TRUE(sendKey(&window, QEvent::KeyRelease, Qt::Key_F1));
        // A second context tells the two presses apart in the record; the second press also shows
        // that Shift does not prevent the help.
        action.setContext(QStringLiteral("Second::Window"));
        EXPECT_TRUE(sendKey(&window, QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier));
        EXPECT_TRUE(sendKey(&window, QEvent::KeyRelease, Qt::Key_F1, Qt::ShiftModifier));
        return;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("ZrControlsTestsCopy"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QFile browser(dir.filePath(QStringLiteral("CorvellaHelpBrowser")));
    ASSERT_TRUE(browser.open(QIODevice::WriteOnly));
    // The script goes through its arguments and appends the one starting with --context= as a line
    // of its own. Appending keeps the lines of earlier starts, so a double start would show as an
    // extra line.
    browser.write("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --context=*) printf '%s\\n' \"$a\" >> \"$"
                  + QByteArray(s_childRecord) + "\";; esac; done\n");
    // Closing writes the script out, and Linux refuses to execute a file that is still open for
    // writing.
    browser.close();
    const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    ASSERT_TRUE(browser.setPermissions(executable));
    ASSERT_TRUE(QFile::setPermissions(program, executable));

    const QString record = dir.filePath(QStringLiteral("record.txt"));
    QProcess child;
    // The child needs the rest of the environment too, such as the display settings, so one entry
    // is added to a copy.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(s_childRecord), record);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, {QStringLiteral("--gtest_filter=ZrHelpActionTest.PressAndReleaseOfF1OpenTheHelpOnce")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // Failed expectations in the child give a non-zero exit code, and its output is then shown
    // here.
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

    // The browser starts detached: wait for both contexts, then a little for a late duplicate.
    auto lines = [&record]() {
        QFile file(record);
        // The file does not exist until the script first writes to it, so a failed open counts as
        // no lines yet.
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    QElapsedTimer clock;
    clock.start();
    while (lines().size() < 2 && clock.elapsed() < 10000)
        QThread::msleep(20);
    QThread::msleep(500);
    QStringList recorded = lines();
    // The two browsers are separate processes and may write in either order.
    recorded.sort();
    EXPECT_EQ(recorded, QStringList({"--context=first-window", "--context=second-window"}));
}

#include "ZrHelpActionTest.moc"
