/*
 * Runs the database conversion of an upgrade with real Firebird tools. The fixture prepares a
 * server folder, creates databases holding one marker row and backs them up with gbak; the
 * conversion then restores those backups over the databases. Two tests go through the page, which
 * takes its paths from the shared settings, and the last calls ZrDatabaseConversion directly.
 * Success is judged by the marker rows, file attributes and folder content, refusal by unchanged
 * hashes and the error text. Databases and settings must be ready before convertDatabases is
 * called.
 */
#include "ZrDatabaseConversion.h"
#include "ZrUpgradeInstallPage.h"

#include "../Process/ZrFirebirdInstallationFixture.h"
#include "../Wizard/ZrPageTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include "SetupZrSettings.h"
#include "ZrInstallLog.h"
#include "ZrTestDatabase.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

using ZrProcessTest::FirebirdInstallation;
using ZrProcessTest::ToolResult;
using ZrTest::ModalDriver;

// The new server's folder, completed, and databases with marker rows backed up with gbak,
// all embedded on that folder.
class ZrUpgradeConversionTest : public ZrPageTest::PageTest
{
protected:
    // The check for Firebird precedes everything that needs it, and a skip here also skips the
    // test body, so no test meets the null members. The page is made last because it gets pointers
    // to the settings and the log.
    void SetUp() override
    {
        ZrPageTest::PageTest::SetUp();
        if (!FirebirdInstallation::available())
            GTEST_SKIP() << "Debian's Firebird server is not installed";
        m_firebird = std::make_unique<FirebirdInstallation>(
            m_dir.filePath(QStringLiteral("program/Firebird_3_0")));
        ASSERT_TRUE(QDir().mkpath(data()));
        m_settings = std::make_unique<Setup::ZrSettings>(stUpgrade);
        m_settings->setFirebirdPath(m_firebird->folder());
        m_log = std::make_unique<ZrInstallLog>(QStringLiteral("test"));
        m_page = std::make_unique<ZrUpgradeInstallPage>(
            true, m_settings.get(), ZrPageTest::wizardTexts(), m_log.get(), QStringLiteral("Title"),
            QStringLiteral("Subtitle"));
    }

    QString data(const QString &name = QString()) const
    {
        return m_dir.filePath(QStringLiteral("db/Data")
                              + (name.isEmpty() ? QString() : QLatin1Char('/') + name));
    }

    // Starts from the caller's environment and redirects Firebird to the fixture's folder, with a
    // lock directory of its own so that it does not share one with an installed server. Removing
    // ISC_PASSWORD keeps a value from the developer's shell out of the run.
    QProcessEnvironment embedded() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FIREBIRD"), m_firebird->folder());
        environment.insert(QStringLiteral("FIREBIRD_LOCK"),
                           m_firebird->folder() + QStringLiteral("/lock"));
        environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        environment.remove(QStringLiteral("ISC_PASSWORD"));
        return environment;
    }

    // With -b isql stops at the first error and reports it through its exit code, which the
    // callers check. Without it a failed statement could be followed by others and go unnoticed.
    ToolResult isql(const QStringList &arguments, const QString &sql) const
    {
        return ZrProcessTest::runTool(ZrTest::isqlProgram(),
                                      QStringList{QStringLiteral("-q"), QStringLiteral("-b")}
                                          + arguments,
                                      embedded(), sql.toUtf8());
    }

    // A database holding the marker row, and its backup beside it.
    void makeDatabase(const QString &name, const QString &marker)
    {
        // An empty result means success. This runs for each database, so a test with two databases
        // completes the same folder twice, and the second time must succeed as well.
        ASSERT_TRUE(
            ZrFirebirdFolder::completeFirebirdFolder(m_firebird->folder(), QStringLiteral("secret"))
                .isEmpty());
        const QString path = data(name + QStringLiteral(".fdb"));
        // The table is committed before the insert uses it, and the row is committed because gbak
        // backs up committed data only.
        ToolResult made
            = isql({},
                   QStringLiteral(
                       "CREATE DATABASE %1 USER 'SYSDBA';\nCREATE TABLE marker (v VARCHAR(40));\n"
                       "COMMIT;\nINSERT INTO marker VALUES (%2);\nCOMMIT;\n")
                       .arg(ZrTest::sqlLiteral(path), ZrTest::sqlLiteral(marker)));
        ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
        made = ZrProcessTest::runTool(ZrTest::gbakProgram(),
                                      {QStringLiteral("-b"), path, backup(name)}, embedded());
        ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
    }
    QString backup(const QString &name) const { return data(name + QStringLiteral(".fbk")); }

    // The prefix is added by the query, so a match on "row:main marker" shows a fetched row.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString markers(const QString &path) const
    {
        const ToolResult rows = isql({path}, QStringLiteral("SELECT 'row:' || v FROM marker;\n"));
        EXPECT_EQ(rows.exitCode, 0) << rows.out.toStdString() << rows.err.toStdString();
        return rows.out;
    }

    // An unreadable file gives an empty array, which differs from any real digest, so a database
    // that vanished does not compare equal to its earlier hash.
    static QByteArray sha256(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
            : QByteArray();
    }
    // The word struct is required, since the function stat hides the type of the same name. The
    // result is zeroed first, so a failed call does not return random content.
    static struct stat status(const QString &path)
    {
        struct stat s
        {
        };
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &s), 0) << path.toStdString();
        return s;
    }

    // One entry has a host part and the other is a plain path, so a single run covers both forms.
    // The tests look at the plain path, which the page has to extract from the first entry.
    void useDatabases()
    {
        // The main database's entry still carries its host part.
        m_settings->setData1DatabaseFile(QStringLiteral("127.0.0.1/3050:")
                                         + data(QStringLiteral("Data1.fdb")));
        m_settings->setFilesDatabaseFile(data(QStringLiteral("Files.fdb")));
        m_settings->setData1BackupFile(backup(QStringLiteral("Data1")));
        m_settings->setFilesBackupFile(backup(QStringLiteral("Files")));
    }

    // Destruction runs from the bottom up: the page goes first, then the log and the settings it
    // points to.
    std::unique_ptr<FirebirdInstallation> m_firebird;
    std::unique_ptr<Setup::ZrSettings> m_settings;
    std::unique_ptr<ZrInstallLog> m_log;
    std::unique_ptr<ZrUpgradeInstallPage> m_page;
};

TEST_F(ZrUpgradeConversionTest, DatabasesAreRestoredInPlaceKeepingOwnerAndMode)
{
    makeDatabase(QStringLiteral("Data1"), QStringLiteral("main marker"));
    makeDatabase(QStringLiteral("Files"), QStringLiteral("files marker"));
    useDatabases();
    const QString main = data(QStringLiteral("Data1.fdb"));
    const QString files = data(QStringLiteral("Files.fdb"));
    ASSERT_EQ(::chmod(QFile::encodeName(main).constData(), 0640), 0);
    // As root the database also gets an owner and group of another user, which the new file takes.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(main).constData(), 65534, 65534), 0);
    }
    // Taken after chmod and chown, so it holds the attributes that the new file has to carry.
    const struct stat before = status(main);
    // A new file left behind by an interrupted run is replaced.
    QFile stale(ZrDatabaseConversion::convertingFileName(files));
    // The name comes from the conversion's own function, so the leftover sits exactly where the
    // restore wants to write. Closing it puts the content on disk before the conversion starts.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left over");
    stale.close();
    // Someone else's data in the folder stays.
    ASSERT_TRUE(
        QFile::copy(backup(QStringLiteral("Data1")), data(QStringLiteral("Data1.fdb.bak"))));

    bool converted = false;
    {
        ModalDriver driver;
        converted = m_page->convertDatabases();
        // value(0) yields a default box for an empty list, where an index would be out of range.
        EXPECT_TRUE(driver.boxes().isEmpty()) << driver.boxes().value(0).text.toStdString();
    }
    ASSERT_TRUE(converted);

    EXPECT_TRUE(markers(main).contains(QStringLiteral("row:main marker")))
        << markers(main).toStdString();
    EXPECT_TRUE(markers(files).contains(QStringLiteral("row:files marker")));
    const struct stat after = status(main);
    EXPECT_NE(after.st_ino, before.st_ino); // a new file took the place of the old one
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    const QStringList left = QDir(data()).entryList(QDir::Files, QDir::Name);
    // The exact list shows three things at once: no converting file remains, both backups are
    // kept, and the foreign file with the similar name survives.
    EXPECT_EQ(left,
              (QStringList{"Data1.fbk", "Data1.fdb", "Data1.fdb.bak", "Files.fbk", "Files.fdb"}));
    const QString log = m_page->detailText().toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("gbak: "))) << log.toStdString();
    // The table name shows that gbak's detailed lines reach the page, not just a closing message.
    // Firebird stores the unquoted name in capitals, hence the comparison without case.
    EXPECT_TRUE(log.contains(QStringLiteral("MARKER"), Qt::CaseInsensitive)) << log.toStdString();
}

// The first database fails in the middle of the sequence, so the test covers both the cleanup
// after it and the stop before the second.
TEST_F(ZrUpgradeConversionTest, CorruptBackupLeavesTheDatabaseAsItWas)
{
    makeDatabase(QStringLiteral("Data1"), QStringLiteral("main marker"));
    makeDatabase(QStringLiteral("Files"), QStringLiteral("files marker"));
    useDatabases();
    // The middle third of the backup overwritten.
    QFile fbk(backup(QStringLiteral("Data1")));
    ASSERT_TRUE(fbk.open(QIODevice::ReadWrite));
    // With 9000 bytes, 3000 to 5999 are overwritten. The start of the file stays intact, and the
    // size does not change.
    const qint64 size = fbk.size();
    ASSERT_TRUE(fbk.seek(size / 3));
    fbk.write(QByteArray(int(size / 3), '\xA5'));
    fbk.close();
    const QString main = data(QStringLiteral("Data1.fdb"));
    const QString files = data(QStringLiteral("Files.fdb"));
    // Hashed after all preparation, because creating and backing up the databases touches these
    // files.
    const QByteArray mainHash = sha256(main);
    const QByteArray filesHash = sha256(files);

    QList<ZrTest::SeenBox> boxes;
    // Starts as true so that the refusal has to come from the call.
    bool converted = true;
    {
        ModalDriver driver;
        converted = m_page->convertDatabases();
        boxes = driver.boxes();
    }
    EXPECT_FALSE(converted);
    // A single box also shows that the page did not go on to report on the second database.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes[0].text.contains(main)) << boxes[0].text.toStdString();
    // gbak's own last lines are in the message.
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("gbak:"))) << boxes[0].text.toStdString();
    EXPECT_EQ(sha256(main), mainHash);
    EXPECT_EQ(sha256(files),
              filesHash); // the second database is not touched after the first failed
    EXPECT_FALSE(QFileInfo::exists(ZrDatabaseConversion::convertingFileName(main)));
    EXPECT_FALSE(QFileInfo::exists(ZrDatabaseConversion::convertingFileName(files)));
    // Comes after the hash comparison on purpose, as opening a database with isql can itself
    // change the file.
    EXPECT_TRUE(markers(main).contains(QStringLiteral("row:main marker")));
}

TEST_F(ZrUpgradeConversionTest, RefusesWhatIsNoLocalDatabase)
{
    makeDatabase(QStringLiteral("Data1"), QStringLiteral("m"));
    const QString main = data(QStringLiteral("Data1.fdb"));
    struct Case
    {
        const char *name;
        QString backup;
        QString database;
        const char *error;
    };
    // Each row spoils one argument and keeps the other usable, so the error can be traced to that
    // argument.
    const Case cases[] = {
        {"relative path", backup(QStringLiteral("Data1")), QStringLiteral("Data1.fdb"),
         "no local absolute path"},
        {"missing database", backup(QStringLiteral("Data1")), data(QStringLiteral("None.fdb")),
         "cannot read the database"},
        {"missing backup", data(QStringLiteral("None.fbk")), main, "does not exist"},
    };
    const QByteArray hash = sha256(main);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = ZrDatabaseConversion::convertDatabase(
            c.backup, c.database, m_firebird->folder(), QStringLiteral("SYSDBA"),
            QStringLiteral("secret"));
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
    // One check after the loop covers all rows; it matters most for the missing backup, where the
    // target is a real database.
    EXPECT_EQ(sha256(main), hash);
}

} // namespace
