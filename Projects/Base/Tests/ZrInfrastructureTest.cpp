/*
 * Exercises objects that live once per process: database singletons, the message sink manager, the
 * log widget and the log window. Messages travel from qDebug() through the installed handler to
 * the registered sinks. The singletons and Qt's message handler are shared between the tests, so a
 * test that swaps the handler keeps the old one in "before" and puts it back at the end. Sinks on
 * a test's stack are known to the manager by address and must be removed before they go out of
 * scope.
 */
#include "ZrBaseTestSupport.h"

#include "ZrDatabaseSingleton.h"
#include "ZrGlobalDatabase.h"
#include "ZrLogWidget.h"
#include "ZrLogWin.h"
#include "ZrMessageSinkManager.h"
#include "ZrObjectCleanupHandler.h"
#include "ZrTextEdit.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <vector>

namespace {

// A database singleton of the tests, counting its instances.
class ZrTestDatabaseSingleton : public ZrDatabaseSingleton<ZrTestDatabaseSingleton>
{
    Q_OBJECT
    friend class ZrSingleton<ZrTestDatabaseSingleton>;

public:
    // Static, so the count outlives the instances; a test sets it to 0 before it starts counting.
    static int created;

public slots:
    // moc does not accept Q_OBJECT in a class template, so the slot is declared again in this
    // concrete class while the work stays in the base.
    void destroy() override { ZrDatabaseSingleton<ZrTestDatabaseSingleton>::destroy(); }

private:
    // Private, so that outside code has to go through instance(); ZrSingleton can construct the
    // object because it is a friend.
    ZrTestDatabaseSingleton()
    {
        ++created;
        initConnect();
    }
};

int ZrTestDatabaseSingleton::created = 0;

// Records the messages it receives.
class RecordingSink : public ZrMessageSink
{
public:
    // The sink borrows the list and does not own it: the list has to outlive the sink.
    explicit RecordingSink(QStringList *log, QString name)
        : m_log(log)
        , m_name(std::move(name))
    {
    }
    void handleMessage(QtMsgType, const QMessageLogContext &, const QString &message) override
    {
        // The name in front lets several sinks share one list, which then shows who got a message
        // and in what order, as in "first:hello".
        m_log->append(m_name + QLatin1Char(':') + message);
    }

private:
    QStringList *m_log;
    QString m_name;
};

// A QtMessageHandler is a plain function pointer and cannot capture anything, so the handler below
// writes to a list at namespace scope. A test clears it before use.
QStringList s_previousOutput;
void previousHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_previousOutput.append(message);
}

} // namespace

TEST(ZrSingletons, OneObjectPerInstanceANewOneAfterDestroyAndDataConnectionChangesEndOnlyDatabaseSingletons)
{
    ZrBaseTest::application();
    ZrTestDatabaseSingleton::created = 0;
    ZrTestDatabaseSingleton *first = ZrTestDatabaseSingleton::instance();
    EXPECT_EQ(ZrTestDatabaseSingleton::instance(), first);
    EXPECT_EQ(ZrTestDatabaseSingleton::created, 1);

    // Tracked as a QObject: a guard sees it go.
    QPointer<ZrTestDatabaseSingleton> guard(first);
    ZrGlobalDatabase *global = ZrGlobalDatabase::instance();
    ZrMessageSinkManager *manager = ZrMessageSinkManager::instance();
    // The guard is checked without running the event loop in between, so the object must be gone
    // by the time connectData1() returns.
    global->connectData1();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(ZrGlobalDatabase::instance(), global);
    EXPECT_EQ(ZrMessageSinkManager::instance(), manager);

    ZrTestDatabaseSingleton *second = ZrTestDatabaseSingleton::instance();
    // The count tells a new object from the old one; the address could not, as the allocator may
    // hand out the freed memory again.
    EXPECT_EQ(ZrTestDatabaseSingleton::created, 2);
    guard = second;
    global->disconnectData1();
    EXPECT_TRUE(guard.isNull());

    // destroy() unregisters from the clean-up: the clean-up then leaves the new one alone...
    ZrTestDatabaseSingleton::instance()->destroy();
    guard = ZrTestDatabaseSingleton::instance();
    // The second object went with disconnectData1(). The call before destroy() therefore made a
    // third one, and the guarded object is the fourth.
    EXPECT_EQ(ZrTestDatabaseSingleton::created, 4);
    // ...and ends it when it runs.
    ZrObjectCleanupHandler::instance()->cleanUp();
    EXPECT_TRUE(guard.isNull());
}

TEST(ZrCallbackMessageSinks, CopiesCallTheSameFunctionAndMovedFromSinksAreEmpty)
{
    int calls = 0;
    ZrCallbackMessageSink sink([&calls](QtMsgType, const QMessageLogContext &, const QString &) { ++calls; });
    ZrCallbackMessageSink copy(sink);
    const QMessageLogContext context;
    copy.handleMessage(QtDebugMsg, context, QStringLiteral("x"));
    EXPECT_EQ(calls, 1);
    ZrCallbackMessageSink moved(std::move(sink));
    // Reading the moved-from sink is intended: being empty after a move is part of what the class
    // promises.
    EXPECT_FALSE(sink.hasCallback());
    sink.handleMessage(QtDebugMsg, context, QStringLiteral("x")); // an empty sink drops it
    moved.handleMessage(QtDebugMsg, context, QStringLiteral("x"));
    // One call came through the copy and one through the moved sink; the emptied source added
    // none.
    EXPECT_EQ(calls, 2);
    ZrCallbackMessageSink throwing([](QtMsgType, const QMessageLogContext &, const QString &) {
        throw std::runtime_error("inside the handler");
    });
    // A message handler runs inside whatever code happens to log, which is not prepared for an
    // exception, so the sink has to keep it in.
    EXPECT_NO_THROW(throwing.handleMessage(QtDebugMsg, context, QStringLiteral("x")));
}

TEST(ZrMessageSinkManagers, SinksInOrderThenThePreviousHandlerAndAfterResetOnlyQtsOutput)
{
    ZrBaseTest::application();
    QStringList log;
    RecordingSink first(&log, QStringLiteral("first"));
    RecordingSink second(&log, QStringLiteral("second"));
    RecordingSink never(&log, QStringLiteral("never"));
    ZrMessageSinkManager *manager = ZrMessageSinkManager::instance();
    manager->add(&first);
    manager->add(&second);
    manager->add(&first);   // once only
    manager->remove(&never); // not there: nothing changes

    s_previousOutput.clear();
    // Installed before the manager's handler, so that the manager finds previousHandler() as its
    // predecessor and the output meant for Qt ends up in a list the test can read.
    const QtMessageHandler before = qInstallMessageHandler(previousHandler);
    manager->installMessageHandler();
    EXPECT_EQ(manager->previousHandler(), &previousHandler);
    manager->addDefaultQtMessageSink();

    qDebug("hello");
    EXPECT_EQ(log, (QStringList {QStringLiteral("first:hello"), QStringLiteral("second:hello")}));
    EXPECT_EQ(s_previousOutput, QStringList {QStringLiteral("hello")});

    manager->resetMessageHandler();
    qInstallMessageHandler(previousHandler); // what Qt's own output stands for here
    qDebug("after");
    // Still the two entries of "hello": after the reset the sinks no longer receive messages,
    // although they are still registered.
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(s_previousOutput.last(), QStringLiteral("after"));

    // The checks of this test are EXPECTs, which continue after a failure, so these lines still
    // run and no pointer to a sink on this stack stays behind.
    qInstallMessageHandler(before);
    manager->remove(&first);
    manager->remove(&second);
    manager->destroy();
}

TEST(ZrLogWidgets, WritesTimeLinkLevelAndTextAndTakesMessagesOfFourThreads)
{
    ZrBaseTest::application();
    ZrLogWidget widget;
    ZrMessageSinkManager *manager = ZrMessageSinkManager::instance();
    manager->add(&widget);
    // A null handler makes Qt's default one current, so the manager does not chain to something an
    // earlier test installed.
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    manager->installMessageHandler();

    // The context is built by hand because qDebug() leaves out file and line in builds without
    // QT_MESSAGELOGCONTEXT.
    QMessageLogContext context("/src/SomeFile.cpp", 12, "f", "cat");
    widget.handleMessage(QtWarningMsg, context, QStringLiteral("<b>plain</b>"));
    // 9 is none of the QtMsgType values, so the line gets no level label, and the empty context
    // gives line number 0.
    widget.handleMessage(static_cast<QtMsgType>(9), QMessageLogContext(), QStringLiteral("no label"));
    const QString html = widget.browser()->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("file:///src/SomeFile.cpp?line=12"))) << qPrintable(html);
    // Colour and link target exist in the HTML form alone, which is why both toHtml() and
    // toPlainText() are examined.
    EXPECT_TRUE(html.contains(QStringLiteral("#f1c232"))) << qPrintable(html);
    const QStringList lines = widget.browser()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The tags of the message appear as typed in the plain text, so the widget must escape them
    // and not render bold text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d File:12 Warning: +<b>plain</b>$"))
                    .match(lines[0]).hasMatch())
        << qPrintable(lines[0]);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(" File:0 +no label$")).match(lines[1]).hasMatch())
        << qPrintable(lines[1]);

    // Four threads log at once; every line arrives on the widget's thread.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop moves on while the thread runs. The caller owns
        // what QThread::create() returns, hence the unique_ptr.
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < 50; ++i)
                qDebug("thread %d message %d", t, i);
        }));
        threads.back()->start();
    }
    // This thread blocks here without an event loop, so a logging call must not wait for the
    // widget's thread; otherwise wait() would run into its timeout.
    for (auto &thread : threads)
        ASSERT_TRUE(thread->wait(30000)) << "a logging thread did not end";
    // 4 threads with 50 messages make 200 lines. They reach the widget through this thread's event
    // loop, which waitFor() has to keep running.
    EXPECT_TRUE(ZrBaseTest::waitFor([&widget] {
        return widget.browser()->toPlainText().count(QStringLiteral(" message ")) == 200;
    }, 30000));

    manager->resetMessageHandler();
    manager->remove(&widget);
    qInstallMessageHandler(before);
    manager->destroy();
}

TEST(ZrLogWins, CreateLoggerShowsOneWindowThatIndentsMessagesOfAnyThread)
{
    ZrBaseTest::application();
    LoggerSetSpacing(3); // no window yet: nothing happens
    EXPECT_EQ(GlobalLogWin(), nullptr);
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    CreateLogger();
    ZrLogWin *window = GlobalLogWin();
    ASSERT_NE(window, nullptr);
    CreateLogger();
    EXPECT_EQ(GlobalLogWin(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_GE(window->minimumWidth(), 450);

    LoggerSetSpacing(2);
    qWarning("one");
    std::unique_ptr<QThread> thread(QThread::create([] { qDebug("two"); }));
    thread->start();
    ASSERT_TRUE(thread->wait(30000)) << "the logging thread did not end";
    // "two" comes from another thread and needs the event loop to arrive; "one" was logged earlier
    // on this thread.
    EXPECT_TRUE(ZrBaseTest::waitFor([window] { return window->textEdit()->toPlainText().contains(QStringLiteral("two")); }));
    const QStringList lines = window->textEdit()->toPlainText().split(QLatin1Char('\n'));
    // A spacing of 2 puts two blanks before the text, for messages of both threads.
    EXPECT_TRUE(lines.contains(QStringLiteral("  one"))) << qPrintable(lines.join(QLatin1Char('|')));
    EXPECT_TRUE(lines.contains(QStringLiteral("  two"))) << qPrintable(lines.join(QLatin1Char('|')));

    DestroyLogger();
    EXPECT_EQ(GlobalLogWin(), nullptr);
    qDebug("dropped"); // the handler stays and drops messages without a window
    qInstallMessageHandler(before);
}

#include "ZrInfrastructureTest.moc"
