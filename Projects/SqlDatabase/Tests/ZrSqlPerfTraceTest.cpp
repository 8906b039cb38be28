// The SQL performance trace: records in real files, file and directory modes, switching files.

#include "ZrSqlPasswordMask.h"
#include "ZrSqlPerfTrace.h"

#include "ZrCsvFormat.h"
#include "ZrParsableCsv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Yields an empty array both for an empty file and for one that cannot be opened, so a test that
// expects emptiness also needs a separate check that the file exists.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes through a real CSV parser rather than splitting at line ends, since a quoted cell may hold
// a line break and still belong to one record.
QList<QStringList> recordsOf(const QString &path)
{
    return ZrParsableCsv(QString::fromUtf8(contentsOf(path)), ZrCsvFormat(QLatin1Char(';'), QLatin1Char('"')))
        .parsed();
}

// Gives 0 when stat fails, which equals none of the expected modes, so a missing path fails the
// comparison instead of passing unnoticed.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // The mask drops the file type bits and keeps the permission bits together with setuid, setgid
    // and sticky, so an unexpected special bit fails the comparison too.
    return info.st_mode & 07777;
}

// Fills the time by hand instead of reading the clock, so the time cells of a record have values
// known in advance.
ZrSqlTraceEventTime finishedTime(qint64 start, double elapsed)
{
    ZrSqlTraceEventTime time;
    time.startMSecsSinceEpoch = start;
    time.elapsedMSecs = elapsed;
    return time;
}

// The line comes second here but last in the record: the file goes to cell 9, the function to cell
// 10 and the line to cell 11.
const ZrSqlTraceLocation s_location("/src/caller.cpp", 42, "void Caller::run(int)");

} // namespace

TEST(ZrSqlPerfTrace, SetEnabledMakesMissingDirectoriesAndFileForOwnerOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two folder levels are missing, so the test covers the intermediate folder as well as the one
    // that holds the file.
    const QString path = dir.filePath(QStringLiteral("traces/user/trace.csv"));

    // With a mask of 0 the kernel takes no bits away from the requested modes, so 0700 and 0600
    // below can only come from SetEnabled itself.
    const mode_t previousMask = ::umask(0);  // the modes must not depend on a permissive umask
    const bool enabled = ZrSqlPerfTrace::SetEnabled(path);
    ::umask(previousMask);

    // Checked only after the umask is back, because a failed ASSERT returns from the test and
    // would leave the process-wide mask at 0 for the tests that follow.
    ASSERT_TRUE(enabled);
    EXPECT_TRUE(ZrSqlPerfTrace::GetEnabled());
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("traces"))), mode_t(0700));
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("traces/user"))), mode_t(0700));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_TRUE(contentsOf(path).isEmpty()) << "no header line";
}

TEST(ZrSqlPerfTrace, RecordHasThirteenCellsInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.csv"));
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(path));

    // The two clock readings bracket the call, as cell 0 holds the time the record was made. That
    // is separate from the start of the event, which is passed in and appears in cell 4.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::StatementExecute, finishedTime(1700000000123, 12.3456789), 11, 22, 33,
                          s_location, QStringLiteral("select \"A\" from t\nwhere x = 'ä'"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QList<QStringList> records = recordsOf(path);
    ASSERT_EQ(records.size(), 1);
    const QStringList &cells = records.first();
    ASSERT_EQ(cells.size(), 13);
    EXPECT_GE(cells[0].toLongLong(), before);
    EXPECT_LE(cells[0].toLongLong(), after);
    // The kernel's thread id, read on the thread that called Trace, so the cell must name the
    // calling thread.
    EXPECT_EQ(cells[1], QString::number(qint64(::syscall(SYS_gettid))));
    EXPECT_EQ(cells[2], QString::number(qint64(::getpid())));
    // The event is written as its number, so renumbering the enumeration changes the meaning of
    // trace files. Other tests here pin 0, 1 and 5 in the same way.
    EXPECT_EQ(cells[3], QStringLiteral("7"));
    EXPECT_EQ(cells[4], QStringLiteral("1700000000123"));
    // 12.3456789 is rounded, not cut off: the fourth decimal goes up from 6 to 7.
    EXPECT_EQ(cells[5], QStringLiteral("12.3457"));
    EXPECT_EQ(cells[6], QStringLiteral("11"));
    EXPECT_EQ(cells[7], QStringLiteral("22"));
    EXPECT_EQ(cells[8], QStringLiteral("33"));
    EXPECT_EQ(cells[9], QStringLiteral("/src/caller.cpp"));
    EXPECT_EQ(cells[10], QStringLiteral("void Caller::run(int)"));
    EXPECT_EQ(cells[11], QStringLiteral("42"));
    EXPECT_EQ(cells[12], QStringLiteral("select \"A\" from t\nwhere x = 'ä'"));

    // Quoted cells, doubled quotes, UTF-8, one LF at the end of the record.
    const QByteArray raw = contentsOf(path);
    // Checked on the raw bytes because the parser has already undone the quoting in the cells
    // above. Each inner quote is doubled, the line break stays as it is inside the cell, and ä
    // takes the two bytes c3 a4.
    EXPECT_TRUE(raw.contains("\"select \"\"A\"\" from t\nwhere x = '\xc3\xa4'\"\n"));
    // The first cell is a plain number, so this shows that numbers are quoted too.
    EXPECT_TRUE(raw.startsWith('"'));
}

TEST(ZrSqlPerfTrace, ConnectionCellListsFurtherConnectionsAfterTheFirst)
{
    struct Case
    {
        // Passed as the last argument of Trace, in addition to the single connection passed before
        // it, which is 5 in all cases.
        std::vector<quintptr> connections;
        // The single connection comes first and the whole list follows, with no duplicates
        // removed: 5 with {5, 6} gives "5,5,6". The large value is 2 to the power of 47, which a
        // 32-bit conversion would mangle. The commas do not split the cell, as cells are separated
        // by semicolons.
        const char *cell;
    } cases[] = {
        {{}, "5"},
        {{5, 6}, "5,5,6"},
        {{5, 6, 140737488355328u}, "5,5,6,140737488355328"},
    };
    for (const Case &c : cases) {
        // A new folder for each case gives each a new file, so exactly one record is expected
        // every time.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("trace.csv"));
        ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(path));
        ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::TransactionCommit, finishedTime(1, 0.5), 5, 7, 0, s_location,
                              QString(), c.connections);
        const QList<QStringList> records = recordsOf(path);
        ASSERT_EQ(records.size(), 1) << c.cell;
        EXPECT_EQ(records.first().value(6), QLatin1String(c.cell));
        EXPECT_EQ(records.first().value(8), QStringLiteral("0"));
        EXPECT_EQ(records.first().value(12), QString());
    }
}

TEST(ZrSqlPerfTrace, StatementTextHasPasswordLiteralsMasked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.csv"));
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(path));
    // The doubled quote belongs to the literal, so masking must run on past it to the last quote.
    // Stopping at the first one would leave the tail of the password in the file.
    ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::StatementExecute, finishedTime(1, 1), 1, 2, 3, s_location,
                          QStringLiteral("CREATE USER bob PASSWORD 's3cr''et'"));
    const QByteArray raw = contentsOf(path);
    // Searches the whole file rather than cell 12 alone, so the password may not turn up in
    // another cell either.
    EXPECT_FALSE(raw.contains("s3cr")) << raw.constData();
    EXPECT_EQ(recordsOf(path).value(0).value(12), QStringLiteral("CREATE USER bob PASSWORD '***'"));
}

TEST(ZrSqlPerfTrace, FailedSetEnabledKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.csv"));
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(first));

    QFile blocker(dir.filePath(QStringLiteral("plainfile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A directory that cannot be made (a file stands in its way), and a file that cannot be opened.
    EXPECT_FALSE(ZrSqlPerfTrace::SetEnabled(dir.filePath(QStringLiteral("plainfile/sub/trace.csv"))));
    EXPECT_FALSE(ZrSqlPerfTrace::SetEnabled(dir.path()));

    ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::TransactionStart, finishedTime(1, 1), 1, 2, 0, s_location, QString());
    // The record lands in the first file, so neither failed call closed or replaced the file
    // already in use.
    EXPECT_EQ(recordsOf(first).size(), 1);
}

// Whoever may plant a link or a FIFO at the trace path, or swap files in the trace folder, must
// not get statement texts written elsewhere.
TEST(ZrSqlPerfTrace, RefusesLinksForeignFilesAndFoldersOthersMayWrite)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    ASSERT_TRUE(dir.isValid() && outside.isValid());
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(good));

    const QString victim = outside.filePath(QStringLiteral("victim.txt"));
    QFile victimFile(victim);
    ASSERT_TRUE(victimFile.open(QIODevice::WriteOnly) && victimFile.write("keep") == 4);
    victimFile.close();
    // The mode given to mkdir is reduced by the umask, for example 0777 to 0755 under 022, and the
    // folder would then not be writable by others at all. The chmod afterwards sets the exact
    // mode.
    const auto makeFolder = [&](const char *name, mode_t mode) {
        const QByteArray path = QFile::encodeName(dir.filePath(QLatin1String(name)));
        return ::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), mode) == 0;
    };

    struct Case
    {
        const char *name;
        const char *path; // of the trace file, in dir
        // Runs inside the loop, not when the table is built, so each obstacle is made just before
        // the call that must refuse it.
        std::function<bool()> plant;
    } cases[] = {
        {"link to a file outside", "linked.csv",
         [&] { return QFile::link(victim, dir.filePath(QStringLiteral("linked.csv"))); }},
        {"link to a missing file outside", "dangling.csv",
         [&] {
             return QFile::link(outside.filePath(QStringLiteral("made.txt")),
                                dir.filePath(QStringLiteral("dangling.csv")));
         }},
        {"folder is a link", "linkedfolder/trace.csv",
         [&] { return QFile::link(outside.path(), dir.filePath(QStringLiteral("linkedfolder"))); }},
        {"folder writable by all", "open/trace.csv", [&] { return makeFolder("open", 0777); }},
        {"folder writable by the group", "group/trace.csv",
         [&] { return makeFolder("group", 0770); }},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.plant()) << c.name;
        EXPECT_FALSE(ZrSqlPerfTrace::SetEnabled(dir.filePath(QLatin1String(c.path)))) << c.name;
        // Written after each refusal, so that a record that went through the planted path would
        // show up in the checks below.
        ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::StatementExecute, finishedTime(1, 1), 1, 2, 3,
                              s_location, QStringLiteral("select 1"));
    }
    EXPECT_EQ(contentsOf(victim), QByteArray("keep"));
    // The listing catches files created through a link: made.txt by way of the dangling link, or
    // trace.csv by way of the linked folder.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("victim.txt")});
    // A refused folder must stay empty, so the refusal may not leave a newly created file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("open/trace.csv"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("group/trace.csv"))));
    // Each of the five cases wrote one record while the good file was still in use, so five are
    // expected.
    EXPECT_EQ(recordsOf(good).size(), int(std::size(cases)))
        << "the previous file stays the trace file";

    // A folder of the user's own that only the user may write to still takes the trace.
    ASSERT_TRUE(makeFolder("own", 0755));
    // Mode 0755 lets others read and enter the folder, so it is write permission that decides.
    // This call succeeds and moves the trace away from the good file.
    EXPECT_TRUE(ZrSqlPerfTrace::SetEnabled(dir.filePath(QStringLiteral("own/trace.csv"))));

    // Last, as an open that waits for a reader would block for good: a FIFO is refused at once.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.csv"))).constData(), 0600), 0);
    EXPECT_FALSE(ZrSqlPerfTrace::SetEnabled(dir.filePath(QStringLiteral("fifo.csv"))));
}

TEST(ZrSqlPerfTrace, SetEnabledAgainSwitchesFilesAndAppendsToExistingOnes)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.csv"));
    const QString second = dir.filePath(QStringLiteral("second.csv"));
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(first));
    ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::TransactionCreate, finishedTime(1, 1), 1, 2, 0, s_location, QString());
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(second));
    ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::TransactionDestroy, finishedTime(1, 1), 1, 2, 0, s_location, QString());
    // Going back to a file that already holds a record must append. Truncating it would leave one
    // record here instead of two.
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(first));
    ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::TransactionRollback, finishedTime(1, 1), 1, 2, 0, s_location, QString());

    const QList<QStringList> firstRecords = recordsOf(first);
    ASSERT_EQ(firstRecords.size(), 2);
    EXPECT_EQ(firstRecords[0].value(3), QStringLiteral("0"));
    EXPECT_EQ(firstRecords[1].value(3), QStringLiteral("5"));
    ASSERT_EQ(recordsOf(second).size(), 1);
    EXPECT_EQ(recordsOf(second)[0].value(3), QStringLiteral("1"));
}

TEST(ZrSqlPerfTrace, RecordsOfConcurrentThreadsNeverInterleave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.csv"));
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(path));

    // The statement holds a line break and 500 filler characters, so a record is long and spans
    // two lines. Mixed writes from two threads would break the quoting and change the number of
    // records or cells, or the text.
    const QString sql = QStringLiteral("select a,\nb from t where c = '%1'").arg(QString(500, QLatin1Char('x')));
    constexpr int threadCount = 4;
    constexpr int recordsPerThread = 200;
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing it. The rest is
    // captured by reference, which holds as the threads are joined before those variables go out
    // of scope.
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < recordsPerThread; ++i)
                ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::StatementFetch, finishedTime(t, i), quintptr(t), quintptr(i),
                                      1, s_location, sql);
        });
    for (std::thread &thread : threads)
        thread.join();

    const QList<QStringList> records = recordsOf(path);
    // Four threads with 200 records each must give 800, so a lost record is noticed as well as a
    // torn one.
    ASSERT_EQ(records.size(), threadCount * recordsPerThread);
    for (const QStringList &cells : records) {
        ASSERT_EQ(cells.size(), 13);
        ASSERT_EQ(cells[12], sql);
    }
}

TEST(ZrSqlPerfTrace, EventTimeMeasuresElapsedMilliseconds)
{
    ZrSqlTraceEventTime time;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    startTraceEventTime(time);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stopTraceEventTime(time);
    EXPECT_GE(time.startMSecsSinceEpoch, before);
    EXPECT_LE(time.startMSecsSinceEpoch, before + 1000);
    // Slightly below the 30 ms slept, to leave room for clock granularity. The upper limits are
    // wide so that a busy machine does not fail the test.
    EXPECT_GE(time.elapsedMSecs, 29.0);
    EXPECT_LT(time.elapsedMSecs, 2000.0);
}

// The trace is process-wide and cannot be switched off, so the state before the first file is
// checked in a fresh process.
TEST(ZrSqlPerfTraceDeathTest, OffUntilAFileIsNamedAndRecordsMadeMeanwhileAreDropped)
{
    // This style starts the test program anew for the child instead of only forking, so the child
    // does not inherit a trace that an earlier test switched on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.csv"));
    // The child reports through its exit code: 0 means the trace was off, and the file then
    // appeared and was empty, so the earlier record was not kept for later. It removes its folder
    // by hand because _exit runs no destructors.
    EXPECT_EXIT(
        {
            bool ok = !ZrSqlPerfTrace::GetEnabled();
            ZrSqlPerfTrace::Trace(ZrSqlTraceEvent::StatementExecute, finishedTime(1, 1), 1, 2, 3, s_location,
                                  QStringLiteral("select 1"));
            ok = ok && ZrSqlPerfTrace::SetEnabled(path) && QFileInfo::exists(path) && contentsOf(path).isEmpty();
            dir.remove();
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Only a literal that follows the whole word PASSWORD is masked, with nothing between but white
// space, comments and a prefix such as _UTF8, X or q. Hence "password from users where name = 'x'"
// and "mypassword 'y'" stay as they are.
TEST(ZrSqlPasswordMask, MasksEveryPasswordLiteral)
{
    struct Case
    {
        const char *sql;
        const char *masked;
    } cases[] = {
        {"select * from t", "select * from t"},
        {"CREATE USER bob PASSWORD 'secret'", "CREATE USER bob PASSWORD '***'"},
        {"alter user bob password'x' firstname 'Bob'",
         "alter user bob password'***' firstname 'Bob'"},
        {"ALTER USER a PASSWORD 'it''s' ; ALTER USER b PASSWORD 'two'",
         "ALTER USER a PASSWORD '***' ; ALTER USER b PASSWORD '***'"},
        {"CREATE USER bob PASSWORD 'unterminated", "CREATE USER bob PASSWORD '***"},
        {"CREATE USER bob PASSWORD ''", "CREATE USER bob PASSWORD '***'"},
        {"select password from users where name = 'x'",
         "select password from users where name = 'x'"},
        {"select mypassword 'y' from t", "select mypassword 'y' from t"},
        {"CREATE USER bob PASSWORD _UTF8 'sécret'", "CREATE USER bob PASSWORD _UTF8 '***'"},
        {"CREATE USER bob PASSWORD q'{it's}' FIRSTNAME 'B'",
         "CREATE USER bob PASSWORD q'{***}' FIRSTNAME 'B'"},
        {"CREATE USER bob PASSWORD Q'!x!'", "CREATE USER bob PASSWORD Q'!***!'"},
        // Comments between the keyword and the literal, hexadecimal literals.
        {"CREATE USER bob PASSWORD /*c*/ 'secret'", "CREATE USER bob PASSWORD /*c*/ '***'"},
        {"CREATE USER bob PASSWORD --c\n 'secret'", "CREATE USER bob PASSWORD --c\n '***'"},
        {"CREATE USER bob PASSWORD X'736563' FIRSTNAME 'B'",
         "CREATE USER bob PASSWORD X'***' FIRSTNAME 'B'"},
        {"alter user bob password x'41'", "alter user bob password x'***'"},
        {"CREATE USER bob PASSWORD/**/--a\r\n\t/* b */_UTF8/*c*/\n'secret'",
         "CREATE USER bob PASSWORD/**/--a\r\n\t/* b */_UTF8/*c*/\n'***'"},
        {"CREATE USER bob PASSWORD _OCTETS X'41' ; CREATE USER al PASSWORD -- x\n'two'",
         "CREATE USER bob PASSWORD _OCTETS X'***' ; CREATE USER al PASSWORD -- x\n'***'"},
        {"select password /* c */ from t where x = 'y'",
         "select password /* c */ from t where x = 'y'"},
        // Malformed text: whatever follows an unterminated comment or literal is masked.
        {"CREATE USER bob PASSWORD /* 'secret'", "CREATE USER bob PASSWORD /****"},
        {"CREATE USER bob PASSWORD -- 'secret'", "CREATE USER bob PASSWORD --***"},
        {"CREATE USER bob PASSWORD X'7365", "CREATE USER bob PASSWORD X'***"},
        {"CREATE USER bob PASSWORD _UTF8 /*", "CREATE USER bob PASSWORD _UTF8 /****"},
        {"PASSWORD", "PASSWORD"},
        {"PASSWORD /", "PASSWORD /"},
        {"PASSWORD x", "PASSWORD x"},
        {"PASSWORD q'", "PASSWORD q'"},
        {"PASSWORD _", "PASSWORD _"},
    };
    // Converted from UTF-8 because one case holds an é. EXPECT lets the loop go on after a
    // failure, so one run names all the statements that fail.
    for (const Case &c : cases)
        EXPECT_EQ(zrMaskSqlPasswords(QString::fromUtf8(c.sql)), QString::fromUtf8(c.masked)) << c.sql;
}
