/*
 * Checks the backup widget from outside: which rows and buttons a mode shows, what happens when
 * the destination folder is missing, and how a backup file name is derived. The first test turns
 * each grid into text, so an expected layout is a list of strings. The second drives real runs up
 * to their finished signal and counts kernel tasks, to see that the runs share one thread and that
 * it ends with the widget. Modal questions are answered by a driver that must exist before start
 * is called.
 */
#include "ZrBackup.h"

#include "ZrBaseTestSupport.h"
#include "ZrTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The threads of this process that carry the worker thread's name.
int workerThreads()
{
    int count = 0;
    // Linux lists each thread as a directory here, and its comm file holds the thread name and a
    // line feed, hence the trimming. The kernel keeps 15 characters of a name; the 14 of
    // "ZrBackupWorker" fit whole.
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ZrBackupWorker")
            ++count;
    }
    return count;
}

// The group box is found by its visible title. A title that does not match gives null, which
// gridRows would dereference, so the titles in the tests must follow the widget's texts.
QGridLayout *grid(ZrBackup &backup, const QString &title)
{
    for (auto *box : backup.findChildren<QGroupBox *>()) {
        if (box->title() == title)
            return qobject_cast<QGridLayout *>(box->layout());
    }
    return nullptr;
}

// "label field button" per row of a grid, "-" for an empty cell.
QStringList gridRows(QGridLayout *layout)
{
    QStringList rows;
    for (int row = 0; row < layout->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 3; ++column) {
            QLayoutItem *item = layout->itemAtPosition(row, column);
            QWidget *widget = item ? item->widget() : nullptr;
            // The widget is never shown here, so isVisible() would be false for all cells.
            // isHidden() is true only for what was hidden explicitly, or for a window not yet
            // shown.
            if (!widget || widget->isHidden())
                cells << QStringLiteral("-");
            else if (auto *label = qobject_cast<QLabel *>(widget))
                cells << label->text();
            else if (auto *button = qobject_cast<QPushButton *>(widget))
                cells << button->objectName();
            else
                cells << QStringLiteral("edit");
        }
        // A row with three empty cells is dropped: hidden rows leave no trace in the result, while
        // a row with a hidden button stays as "label edit -".
        if (cells != QStringList {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")})
            rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

TEST(ZrBackup, ModeAndModeFieldsOnlyChooseTheRows)
{
    ZrBaseTest::application();
    struct Case
    {
        ZrBackupMode mode;
        bool modeFieldsOnly;
        QStringList data;
    };
    const QList<Case> cases {
        {bmBackup, true, {QStringLiteral("&Destination: edit m_btnDest")}},
        {bmBackup, false, {QStringLiteral("S&ource: edit -"), QStringLiteral("&Destination: edit m_btnDest")}},
        {bmRestore, true, {QStringLiteral("S&ource: edit m_btnSource")}},
        {bmRestore, false, {QStringLiteral("S&ource: edit m_btnSource"), QStringLiteral("&Destination: edit -")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.modeFieldsOnly);
        ZrBackup backup(nullptr, c.modeFieldsOnly, false);
        // Going through bmRestore first makes the bmBackup cases a real switch, so anything the
        // restore layout left behind would show up in the rows.
        backup.setMode(bmRestore);
        backup.setMode(c.mode);
        EXPECT_EQ(gridRows(grid(backup, QStringLiteral("Data1.fdb"))), c.data);
        // The Files grid must mirror the Data1 grid. Only the button names differ, so m_btnDest
        // becomes m_btnDestFiles and the labels stay.
        QStringList files = c.data;
        files.replaceInStrings(QStringLiteral("m_btnDest"), QStringLiteral("m_btnDestFiles"));
        files.replaceInStrings(QStringLiteral("m_btnSource"), QStringLiteral("m_btnSourceFiles"));
        EXPECT_EQ(gridRows(grid(backup, QStringLiteral("Files.fdb"))), files);
        auto *dest = backup.findChild<QPushButton *>(QStringLiteral("m_btnDest"));
        auto *source = backup.findChild<QPushButton *>(QStringLiteral("m_btnSource"));
        // Both buttons exist in either mode, even when their row is hidden; the mode decides which
        // one is enabled.
        EXPECT_EQ(dest->isEnabled(), c.mode == bmBackup);
        EXPECT_EQ(source->isEnabled(), c.mode == bmRestore);
    }

    // Read-only survives a change of mode.
    ZrBackup backup;
    backup.setMode(bmBackup);
    backup.setReadOnly(true);
    backup.setMode(bmRestore);
    for (auto *button : backup.findChildren<QPushButton *>())
        EXPECT_FALSE(button->isEnabled()) << qPrintable(button->objectName());
    for (auto *edit : backup.findChildren<QLineEdit *>())
        EXPECT_TRUE(edit->isReadOnly());
    // The value 2 stands for no known database here: reading it gives an empty path, and writing
    // to it must not end up in the Data1 field.
    EXPECT_EQ(backup.source(ZrDatabaseType(2)), QString());
    backup.setSource(QStringLiteral("x"), ZrDatabaseType(2));
    EXPECT_EQ(backup.source(dtData1), QString());
}

TEST(ZrBackup, MissingDestinationFolderAsksAndRunsStayOnOneThread)
{
    ZrBaseTest::application();
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("new/deeper"));
    QStringList messages;
    // Installing null returns the handler in force, which is kept so that it can be put back at
    // the end.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    // A message handler is a plain function pointer, so the lambda below cannot capture the list
    // and reaches it through this static pointer.
    static QStringList *s_messages = nullptr;
    s_messages = &messages;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (s_messages)
            *s_messages << message;
    });

    {
        // Held by pointer in a block of its own, so that the destructor, which has to end the
        // thread, runs before the wait further down.
        auto backup = std::make_unique<ZrBackup>(nullptr, true, false);
        backup->setMode(bmBackup);
        backup->setServer(QString());
        backup->setLoginData(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("NONE"));
        backup->setDestination(target + QStringLiteral("/Data1.fbk"), dtData1);
        backup->setDestination(target + QStringLiteral("/Files.fbk"), dtFiles);
        auto *progress = backup->findChild<QProgressBar *>();
        // Remembered to show that a refused start leaves the progress bar as it was.
        const int maximum = progress->maximum();

        {
            ZrTest::ModalDriver driver({ZrTest::clickButton(QStringLiteral("No, I want to choose another directory"))});
            // Declining to create the folder leaves start through an exception, before a thread or
            // a directory has come into being.
            EXPECT_EQ(ZrTest::exceptionText([&backup] { backup->start(bmBackup); }), std::string("std::exception"));
        }
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(progress->maximum(), maximum);
        EXPECT_EQ(workerThreads(), 0);

        // Connected after the refused start, so the lists hold only what the two accepted runs
        // report.
        QList<int> results;
        QStringList cancelled;
        QObject::connect(backup.get(), &ZrBackup::operationFinished, [&results](int result) { results << result; });
        QObject::connect(backup.get(), &ZrBackup::operationCancelled,
                         [&cancelled](const QString &message) { cancelled << message; });
        {
            ZrTest::ModalDriver driver({ZrTest::clickButton(QStringLiteral("Yes, create the target directory"))});
            ASSERT_TRUE(backup->start(bmBackup));
        }
        EXPECT_TRUE(QFileInfo(target).isDir());
        // A second start is turned down with false while the first run has not yet reported its
        // result.
        EXPECT_FALSE(backup->start(bmBackup));
        ASSERT_TRUE(ZrBaseTest::waitFor([&results] { return results.size() == 1; }));
        ASSERT_TRUE(backup->start(bmRestore));
        ASSERT_TRUE(ZrBaseTest::waitFor([&results] { return results.size() == 2; }));
        // No server: each run ends with 1 and an empty message.
        EXPECT_EQ(results, (QList<int> {1, 1}));
        EXPECT_EQ(cancelled, (QStringList {QString(), QString()}));
        // Still one task after two runs: the second one, although a restore, used the thread of
        // the first.
        EXPECT_EQ(workerThreads(), 1);
        EXPECT_EQ(progress->maximum(), 100);
    }
    // The thread has finished when the destructor returns; the kernel lets its task go a moment later.
    EXPECT_TRUE(ZrBaseTest::waitFor([] { return workerThreads() == 0; }, 30000)) << "the worker thread's task stayed";
    // The handler tests this pointer for null. It is cleared before the list it points to goes out
    // of scope.
    s_messages = nullptr;
    qInstallMessageHandler(previous);
    // Qt prints this warning when a QThread object is destroyed before its thread has ended.
    EXPECT_EQ(messages.filter(QStringLiteral("thread is still running")), QStringList());
}

TEST(ZrBackupHelper, MakeBackupFileName)
{
    // The suffix goes between base name and extension, and only the last dot of the file name
    // counts. In "/db/dir.v2/Files.fdb" the dot of the folder is left alone and "_1" gives
    // "Files_1.fbk"; a name without extension just gains ".fbk".
    const QList<std::tuple<QString, QString, QString>> cases {
        {QStringLiteral("/db/Data1.fdb"), QString(), QStringLiteral("/db/Data1.fbk")},
        {QStringLiteral("/db/Data1.fdb"), QStringLiteral("-old"), QStringLiteral("/db/Data1-old.fbk")},
        {QStringLiteral("/db/my.data.fdb"), QString(), QStringLiteral("/db/my.data.fbk")},
        {QStringLiteral("/db/noext"), QString(), QStringLiteral("/db/noext.fbk")},
        {QStringLiteral("/db/dir.v2/Files.fdb"), QStringLiteral("_1"), QStringLiteral("/db/dir.v2/Files_1.fbk")},
    };
    for (const auto &[path, suffix, expected] : cases)
        EXPECT_EQ(ZrBackupHelper::makeBackupFileName(path, suffix), expected) << qPrintable(path);
    // A relative path comes back absolute, resolved against the current directory.
    EXPECT_EQ(ZrBackupHelper::makeBackupFileName(QStringLiteral("rel.fdb"), QString()),
              QDir::current().absoluteFilePath(QStringLiteral("rel.fbk")));
}
