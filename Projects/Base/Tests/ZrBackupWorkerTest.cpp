/*
 * Runs the backup worker against a real Firebird server and judges it by three things: the signals
 * it sends, the files it leaves and the rows that can be read back. The fixture starts a server,
 * creates a Data and a Files database and fills both with a small table; each test then builds a
 * worker, gives it a pair of paths per database and executes it in the test's own thread. The
 * worker handles Data1 before Files, and its result code tells which one failed. Backups made with
 * gbak serve as independent input and as a yardstick.
 */
#include "ZrBackupWorker.h"

#include "ZrBaseTestSupport.h"
#include "ZrTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using ZrBaseTest::Databases;

namespace {

// What one run of a worker reported, in order.
struct WorkerRun
{
    QStringList messages;
    QStringList failures;
    // The two lists above cannot show how the different signals interleave, which is what this one
    // is for.
    QStringList order; // "log", "failed", "finished"
    // Stays -1 if finished was never sent. The tests expect 0 for success, 1 without a server, 2
    // when Data1 fails and 3 when Files fails.
    int result = -1;
};

// Executes the worker and blocks until it is done. The connections name no receiver object, so the
// lambdas run directly inside each emit and the report is complete when execute returns.
WorkerRun runWorker(ZrBackupWorker &worker)
{
    WorkerRun run;
    QObject::connect(&worker, &ZrBackupWorker::logMessage, [&run](const QString &message) {
        run.messages << message;
        run.order << QStringLiteral("log");
    });
    QObject::connect(&worker, &ZrBackupWorker::failed, [&run](const QString &message) {
        run.failures << message;
        run.order << QStringLiteral("failed");
    });
    QObject::connect(&worker, &ZrBackupWorker::finished, [&run](int result) {
        run.result = result;
        run.order << QStringLiteral("finished");
    });
    worker.execute();
    // The lambdas refer to the local run. They are cut off here so that a later signal of the same
    // worker cannot write to a dead object.
    worker.disconnect();
    return run;
}

class ZrBackupWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // running server, both databases and a valid folder.
        ASSERT_TRUE(m_server.isRunning()) << qPrintable(m_server.error());
        QString error;
        ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
        ASSERT_TRUE(m_folder.isValid());
        for (const QString &path : {m_databases.dataPath(), m_databases.filesPath()}) {
            bool ok = false;
            // The second row carries the file name of its own database, so a mix-up of Data and
            // Files shows in the rows and not only in the paths.
            const QString output = m_databases.isql(
                QStringLiteral("create table bk_rows (id integer, t varchar(100));\ncommit;\n"
                               "insert into bk_rows values (1, 'one');\ninsert into bk_rows values (2, '%1');")
                    .arg(QFileInfo(path).fileName()),
                &ok, QString(), QString(), path);
            ASSERT_TRUE(ok) << qPrintable(output);
        }
    }

    QString rows(const QString &path) const
    {
        // Folds the table into one string such as "1:one,2:" followed by the file name, which
        // makes two databases comparable in one step. A failed query yields a text starting with
        // "<error" instead.
        return m_databases.value(QStringLiteral("select list(id || ':' || t, ',') from bk_rows;"), path);
    }

    std::unique_ptr<ZrBackupWorker> worker(ZrBackupMode mode, bool validate) const
    {
        // The worker comes with server and login set but without paths. The caller has to add both
        // pairs before running it, and may replace the server.
        auto result = std::make_unique<ZrBackupWorker>(mode, m_databases.server().hostAndPort(), false);
        result->setLoginData(ZrString(m_databases.server().user), ZrString(m_databases.server().password),
                             ZrString(QStringLiteral("NONE")));
        result->setValidateBackup(validate);
        return result;
    }

    // A backup of both databases into the test's folder: Data1.fbk and Files.fbk.
    WorkerRun backUpBoth(bool validate) const
    {
        auto backup = worker(bmBackup, validate);
        // The arguments are source and destination: for a backup the database comes first, for a
        // restore the backup file does.
        backup->setDataDbInformation(m_databases.dataPath(), m_folder.filePath(QStringLiteral("Data1.fbk")));
        backup->setFilesDbInformation(m_databases.filesPath(), m_folder.filePath(QStringLiteral("Files.fbk")));
        return runWorker(*backup);
    }

    // gbak on the fixture's server, login through the environment.
    int gbak(const QStringList &arguments, QString *output = nullptr) const
    {
        // The variables are needed only while the tool runs; the scoped objects limit them to this
        // call.
        ZrTest::ScopedEnvironment user("ISC_USER", m_databases.server().user.toUtf8());
        ZrTest::ScopedEnvironment password("ISC_PASSWORD", m_databases.server().password.toUtf8());
        // With -se the work is done by the server through its service manager, so the paths in the
        // arguments are opened by the server process, not by the tool.
        return ZrTest::runFirebirdTool(ZrTest::gbakProgram(),
                                       arguments + QStringList {QStringLiteral("-se"),
                                                                m_databases.server().hostAndPort()
                                                                    + QStringLiteral(":service_mgr")},
                                       QByteArray(), output);
    }

    // About 1.6 MB of rows that do not compress, in the main database.
    void addBulkRows()
    {
        bool ok = false;
        // The block contains semicolons of its own, so the statement terminator is switched to ^
        // around it. 400 rows of 4000 characters make 1,600,000 bytes.
        const QString output = m_databases.isql(
            QStringLiteral("create table bulk (t varchar(4000));\ncommit;\n"
                           "set term ^;\nexecute block as declare i integer = 0; begin while (i < 400) do begin "
                           "insert into bulk values (lpad('', 4000, uuid_to_char(gen_uuid()))); i = i + 1; end end^\n"
                           "set term ;^"),
            &ok);
        ASSERT_TRUE(ok) << qPrintable(output);
    }

    QStringList leftovers(const QString &folder) const
    {
        // Matches the two kinds of temporary names: a database with eight and six digits before
        // its extension, such as Data1-12345678-123456.fdb, and a file with ".part-" in its name.
        static const QRegularExpression temporary(QStringLiteral("-\\d{8}-\\d{6}\\.fdb$|\\.part-"));
        QStringList result;
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            if (temporary.match(name).hasMatch())
                result << name;
        }
        return result;
    }

    // Full volumes, forced shutdowns and failed restores on a server of the test's own: the
    // shared one has reset other tests' connections after them.
    ZrTest::PrivateFirebirdServer m_server;
    // Declared after the server and before the folder: members are built in this order and
    // destroyed in reverse, so the server outlives the databases and the folder.
    Databases m_databases;
    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zrbk-XXXXXX")};
};

} // namespace

TEST_F(ZrBackupWorkerTest, ValidatedBackupRestoresWithGbakAndReportsAllOutputInBatches)
{
    const QString dataFbk = m_folder.filePath(QStringLiteral("Data1.fbk"));
    const QString filesFbk = m_folder.filePath(QStringLiteral("Files.fbk"));
    const WorkerRun run = backUpBoth(true);
    ASSERT_EQ(run.result, 0) << qPrintable(run.messages.join(QLatin1Char('\n')));
    EXPECT_TRUE(run.failures.isEmpty());
    EXPECT_EQ(run.order.last(), QStringLiteral("finished"));
    // One success message for each of the two databases.
    EXPECT_EQ(run.messages.count(QStringLiteral("<font color='green'>Validating the backup was successful.</font>")), 2);
    EXPECT_EQ(leftovers(m_folder.path()), QStringList());

    // Server output: batches of ten, a shorter one closing each of the four tasks, nothing lost.
    QStringList lines;
    // 23 lines arrive as batches of 10, 10 and 3, so a task adds at most one short batch. The four
    // tasks are two backups and two check restores.
    int shortBatches = 0;
    // Becomes the number of server lines seen before the first validation starts, which is the
    // whole output of the Data1 backup. The test for a negative value keeps the second validation
    // from overwriting it.
    int firstTask = -1;
    for (const QString &message : run.messages) {
        if (message == QLatin1String("Validate created backup...") && firstTask < 0)
            firstTask = lines.size();
        // The worker's own messages are not server output and would distort both the batch sizes
        // and the line count.
        if (message.startsWith(QLatin1String("<font")) || message == QLatin1String("Validate created backup..."))
            continue;
        const QStringList batch = message.split(QLatin1Char('\n'));
        EXPECT_LE(batch.size(), 10);
        if (batch.size() < 10)
            ++shortBatches;
        lines << batch;
    }
    // An upper bound, since a task whose line count is a multiple of ten has no short batch.
    EXPECT_LE(shortBatches, 4);
    // gbak ends a verbose backup with the first text and a verbose restore with the second, so two
    // of each prove that all four tasks ran to their end.
    EXPECT_EQ(lines.filter(QStringLiteral("closing file, committing, and finishing")).size(), 2);
    EXPECT_EQ(lines.filter(QStringLiteral("finishing, closing, and going home")).size(), 2);
    // Every line the server sent is there: the same backup by hand reports as many.
    QString byHand;
    ASSERT_EQ(gbak({QStringLiteral("-b"), QStringLiteral("-v"), m_databases.dataPath(),
                    m_folder.filePath(QStringLiteral("by-hand.fbk"))},
                   &byHand),
              0)
        << qPrintable(byHand);
    // Empty parts are skipped because the captured output ends with a line feed, which would count
    // as one more line.
    EXPECT_EQ(firstTask, byHand.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) << qPrintable(byHand);

    for (const auto &[fbk, original] :
         {std::pair(dataFbk, m_databases.dataPath()), std::pair(filesFbk, m_databases.filesPath())}) {
        const QString restored = m_folder.filePath(QFileInfo(fbk).baseName() + QStringLiteral("-restored.gdb"));
        QString output;
        ASSERT_EQ(gbak({QStringLiteral("-c"), fbk, restored}, &output), 0) << qPrintable(output);
        EXPECT_EQ(rows(restored), rows(original));
        // Two queries failing with the same error would also compare equal above; this rules that
        // out.
        EXPECT_FALSE(rows(restored).startsWith(QLatin1String("<error")));
    }
}

TEST_F(ZrBackupWorkerTest, BackupsGetTheModeOfTheirDatabase)
{
    // Two different modes, so that a fixed mode or one taken from the wrong database fails for at
    // least one of the files.
    ASSERT_EQ(::chmod(QFile::encodeName(m_databases.dataPath()).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_databases.filesPath()).constData(), 0640), 0);
    const QString dataFbk = m_folder.filePath(QStringLiteral("Data1.fbk"));
    const QString filesFbk = m_folder.filePath(QStringLiteral("Files.fbk"));
    const WorkerRun run = backUpBoth(true);
    ASSERT_EQ(run.result, 0) << qPrintable(run.messages.join(QLatin1Char('\n')));
    for (const auto &[fbk, mode] : {std::pair(dataFbk, 0600), std::pair(filesFbk, 0640)}) {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(fbk).constData(), &status), 0) << qPrintable(fbk);
        // st_mode also holds the file type. The mask keeps the permission and special bits, so
        // 0100640 becomes 0640.
        EXPECT_EQ(status.st_mode & 07777, mode_t(mode)) << qPrintable(fbk);
    }
}

TEST_F(ZrBackupWorkerTest, RestoreReplacesDatabasesHeldOpenAndRemovesTheTemporaryCopy)
{
    const QString dataFbk = m_folder.filePath(QStringLiteral("data.fbk"));
    const QString filesFbk = m_folder.filePath(QStringLiteral("files.fbk"));
    QString output;
    ASSERT_EQ(gbak({QStringLiteral("-b"), m_databases.dataPath(), dataFbk}, &output), 0) << qPrintable(output);
    ASSERT_EQ(gbak({QStringLiteral("-b"), m_databases.filesPath(), filesFbk}, &output), 0) << qPrintable(output);
    // Taken after the backups and before the insert below: the restore has to bring back exactly
    // this state, without row 3.
    const QString before = rows(m_databases.dataPath());
    bool ok = false;
    m_databases.isql(QStringLiteral("insert into bk_rows values (3, 'after the backup');"), &ok);
    ASSERT_TRUE(ok);

    // Another attachment that stays open.
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Given through the environment, so the command line below carries only the user.
    environment.insert(QStringLiteral("ISC_PASSWORD"), m_databases.server().password);
    holder.setProcessEnvironment(environment);
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-user"), m_databases.server().user,
                                         m_databases.server().connectionString(m_databases.dataPath())});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write("select count(*) from bk_rows;\n");
    // isql connects on its own time. The answer to the query shows that the attachment exists
    // before the restore begins; an isql that has ended stops the wait early.
    ASSERT_TRUE(ZrBaseTest::waitFor([&holder] { return holder.bytesAvailable() > 0 || holder.state() != QProcess::Running; }, 20000));

    auto restore = worker(bmRestore, true);
    restore->setDataDbInformation(dataFbk, m_databases.dataPath());
    restore->setFilesDbInformation(filesFbk, m_databases.filesPath());
    const WorkerRun run = runWorker(*restore);
    // isql keeps waiting for input and would not end by itself. It is killed and reaped before the
    // checks query the restored database.
    holder.kill();
    holder.waitForFinished();
    ASSERT_EQ(run.result, 0) << qPrintable(run.messages.join(QLatin1Char('\n')));
    EXPECT_EQ(rows(m_databases.dataPath()), before);
    // The worker reports the removal once for each replaced database, and the folder listing below
    // confirms it on disk.
    EXPECT_EQ(run.messages.filter(QStringLiteral("successful deleted after successful restore")).size(), 2);
    EXPECT_EQ(leftovers(QFileInfo(m_databases.dataPath()).absolutePath()), QStringList());
}

// The server writes a restored database with its own umask; the worker gives it the mode of the
// database it replaces, or the owner's alone.
TEST_F(ZrBackupWorkerTest, RestoredDatabasesKeepTheModeOfThoseTheyReplace)
{
    const QString dataFbk = m_folder.filePath(QStringLiteral("data.fbk"));
    const QString filesFbk = m_folder.filePath(QStringLiteral("files.fbk"));
    QString output;
    ASSERT_EQ(gbak({QStringLiteral("-b"), m_databases.dataPath(), dataFbk}, &output), 0) << qPrintable(output);
    ASSERT_EQ(gbak({QStringLiteral("-b"), m_databases.filesPath(), filesFbk}, &output), 0) << qPrintable(output);
    ASSERT_EQ(::chmod(QFile::encodeName(m_databases.dataPath()).constData(), 0640), 0);
    // Nothing exists at this path, so there is no mode to take over and the restored file must end
    // up with 0600.
    const QString newFiles = QFileInfo(m_databases.filesPath()).absolutePath() + QStringLiteral("/NewFiles.fdb");

    auto restore = worker(bmRestore, false);
    restore->setDataDbInformation(dataFbk, m_databases.dataPath());
    restore->setFilesDbInformation(filesFbk, newFiles);
    const WorkerRun run = runWorker(*restore);
    ASSERT_EQ(run.result, 0) << qPrintable(run.messages.join(QLatin1Char('\n')));
    for (const auto &[database, mode] : {std::pair(m_databases.dataPath(), 0640), std::pair(newFiles, 0600)}) {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &status), 0) << qPrintable(database);
        EXPECT_EQ(status.st_mode & 07777, mode_t(mode)) << qPrintable(database);
    }
    // The original Files database was only read for its backup, so it still serves as the
    // reference for the copy under the new name.
    EXPECT_EQ(rows(newFiles), rows(m_databases.filesPath()));
}

TEST_F(ZrBackupWorkerTest, FailedRestorePutsTheOriginalBackOnline)
{
    const QString dataFbk = m_folder.filePath(QStringLiteral("data.fbk"));
    QString output;
    ASSERT_EQ(gbak({QStringLiteral("-b"), m_databases.dataPath(), dataFbk}, &output), 0) << qPrintable(output);
    QFile fbk(dataFbk);
    // Half a backup file cannot be restored completely, so the worker has to fail after it has
    // begun to replace Data1.
    ASSERT_TRUE(fbk.resize(fbk.size() / 2));
    const QString before = rows(m_databases.dataPath());

    auto restore = worker(bmRestore, true);
    restore->setDataDbInformation(dataFbk, m_databases.dataPath());
    // This backup file is never created. That does no harm because the run must stop at Data1,
    // before Files is looked at.
    restore->setFilesDbInformation(m_folder.filePath(QStringLiteral("files.fbk")), m_databases.filesPath());
    // The raw bytes are compared later, as rows alone would not reveal that the file had been
    // rewritten. The lambda closes the file again before the worker starts.
    const QByteArray filesBefore = [this] {
        QFile file(m_databases.filesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const WorkerRun run = runWorker(*restore);
    EXPECT_EQ(run.result, 2) << qPrintable(run.messages.join(QLatin1Char('\n')));
    ASSERT_EQ(run.failures.size(), 1);
    // The message names the affected database at its end, after an empty line.
    EXPECT_TRUE(run.failures[0].endsWith(QStringLiteral("\n\ndatabase: ") + m_databases.dataPath()));
    EXPECT_EQ(run.messages.filter(QStringLiteral("<font color='green'>The original database")).size(), 1);
    // Back at its path, online and whole; the Files database was not touched.
    EXPECT_EQ(rows(m_databases.dataPath()), before);
    EXPECT_EQ(leftovers(QFileInfo(m_databases.dataPath()).absolutePath()), QStringList());
    QFile files(m_databases.filesPath());
    ASSERT_TRUE(files.open(QIODevice::ReadOnly));
    EXPECT_EQ(files.readAll(), filesBefore);
}

TEST_F(ZrBackupWorkerTest, ResultCodes)
{
    struct Case
    {
        const char *name;
        QString server;
        QString dataDatabase;
        QString filesDatabase;
        bool validate;
        int result;
        QString failure; // start of the text of failed
    };
    // Lies in the valid test folder but is never created, so it is the database that is missing
    // and not its directory.
    const QString missing = m_folder.filePath(QStringLiteral("missing.fdb"));
    const QList<Case> cases {
        {"no server", QString(), m_databases.dataPath(), m_databases.filesPath(), false, 1, QString()},
        {"Data1 fails", m_databases.server().hostAndPort(), missing, m_databases.filesPath(), false, 2, QString()},
        {"Files fails", m_databases.server().hostAndPort(), m_databases.dataPath(), missing, false, 3, QString()},
        {"UNC path", m_databases.server().hostAndPort(), QStringLiteral("\\\\server\\share\\Data1.fdb"),
         m_databases.filesPath(), true, 2,
         QStringLiteral("The drive letter of the database could not be determined.<br/>Database path: "
                        "\\\\server\\share\\Data1.fdb")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the listing at the end shows only what this run left.
        QTemporaryDir target(QDir::tempPath() + QStringLiteral("/zrbk-XXXXXX"));
        auto backup = worker(bmBackup, c.validate);
        // Replaces the address given by the helper; the "no server" case sets an empty one.
        backup->setServer(c.server);
        backup->setDataDbInformation(c.dataDatabase, target.filePath(QStringLiteral("Data1.fbk")));
        backup->setFilesDbInformation(c.filesDatabase, target.filePath(QStringLiteral("Files.fbk")));
        const WorkerRun run = runWorker(*backup);
        EXPECT_EQ(run.result, c.result) << qPrintable(run.messages.join(QLatin1Char('\n')));
        ASSERT_EQ(run.failures.size(), 1);
        // Without a server the text must be empty. In the other cases an empty c.failure matches
        // whatever the server said, so only the UNC case pins the wording down.
        if (c.result == 1)
            EXPECT_EQ(run.failures[0], QString());
        else
            EXPECT_TRUE(run.failures[0].startsWith(c.failure)) << qPrintable(run.failures[0]);
        // Guards the mid call below, which needs two entries. The last two must be failed and then
        // finished, so a listener has the reason before the end.
        ASSERT_GE(run.order.size(), 2);
        EXPECT_EQ(run.order.mid(run.order.size() - 2), (QStringList {QStringLiteral("failed"), QStringLiteral("finished")}));
        // Nothing half-written is left, and after a Data1 failure Files was not attempted.
        const QStringList expected = c.result == 3 ? QStringList {QStringLiteral("Data1.fbk")} : QStringList();
        EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), expected);
    }
}

// An older backup survives a new one that does not fit: root only (a small tmpfs).
TEST_F(ZrBackupWorkerTest, BackupThatDoesNotFitKeepsTheOlderFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    // An ASSERT inside a helper only leaves the helper; this macro stops the test as well.
    ASSERT_NO_FATAL_FAILURE(addBulkRows());

    const QString mountPoint = m_folder.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // 512 KB hold the older file of 300 KB and leave about 212 KB, far less than a backup of the
    // bulk rows needs.
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
    // Unmounts on every way out, including a failed ASSERT. MNT_DETACH works even while a file
    // there is open, and a local is destroyed before the fixture removes the folder around the
    // mount point.
    struct Unmount
    {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount {QFile::encodeName(mountPoint)};

    const QString dataFbk = mountPoint + QStringLiteral("/Data1.fbk");
    QFile older(dataFbk);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    // A recognisable content, so that a truncated or partly overwritten file differs from it.
    const QByteArray olderBytes = QByteArray(300 * 1024, 'o');
    older.write(olderBytes);
    older.close();

    auto backup = worker(bmBackup, true);
    backup->setDataDbInformation(m_databases.dataPath(), dataFbk);
    backup->setFilesDbInformation(m_databases.filesPath(), mountPoint + QStringLiteral("/Files.fbk"));
    const WorkerRun run = runWorker(*backup);
    EXPECT_EQ(run.result, 2) << qPrintable(run.messages.join(QLatin1Char('\n')));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), olderBytes);
    // No partial file may stay next to the older backup either.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files), QStringList {QStringLiteral("Data1.fbk")});
}

TEST_F(ZrBackupWorkerTest, CheckRestoreThatDoesNotFitLeavesNothingBehind)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    ASSERT_NO_FATAL_FAILURE(addBulkRows());

    // Room for the database's size (the worker's own check) but not for the backup and the
    // check restore together.
    const qint64 databaseSize = QFileInfo(m_databases.dataPath()).size();
    const QString mountPoint = m_folder.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // The size is the database plus 64 KB, in whole kilobytes: a database of 2,097,152 bytes gives
    // (2097152 + 65536) / 1024 = 2112k.
    const QByteArray options = "size=" + QByteArray::number((databaseSize + 65536) / 1024) + "k";
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, options.constData()) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
    struct Unmount
    {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount {QFile::encodeName(mountPoint)};
    // A bystander with the extension of a database in the same folder: cleaning up must remove the
    // worker's own files and leave this one.
    QFile other(mountPoint + QStringLiteral("/Other.fdb"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep");
    other.close();

    auto backup = worker(bmBackup, true);
    backup->setDataDbInformation(m_databases.dataPath(), mountPoint + QStringLiteral("/Data1.fbk"));
    // Files goes outside the small volume, so space can run out only for Data1.
    backup->setFilesDbInformation(m_databases.filesPath(), m_folder.filePath(QStringLiteral("Files.fbk")));
    const WorkerRun run = runWorker(*backup);
    EXPECT_NE(run.result, 0) << qPrintable(run.messages.join(QLatin1Char('\n')));
    // This message shows that the backup itself was written and that the run failed later, in the
    // check restore.
    EXPECT_TRUE(run.messages.contains(QStringLiteral("Validate created backup...")))
        << qPrintable(run.messages.join(QLatin1Char('\n')));
    // The finished backup has to go too, since its check did not succeed. Joining the names puts
    // any leftovers into the failure text.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files).join(QLatin1Char(' ')), QStringLiteral("Other.fdb"));
}
