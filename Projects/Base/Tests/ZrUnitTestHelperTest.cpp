// The database fixture functions: reverting to the sample databases and logging in in a probe
// program, and the statement helpers on the fixture's server.
#include "ZrBaseTestSupport.h"

#include "ZrBaseUtils.h"
#include "ZrCrypt.h"
#include "ZrProbeProgram.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrTestSupport.h"
#include "ZrUnitTestHelper.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

const QString s_notUpdated = QStringLiteral("Datebase could not be updated. Maybe he is in use!");
const QString s_notReverted = QStringLiteral("Datebase could not be reverted. Maybe he is in use!");

bool writeBytes(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The probe in a program folder of its own whose workstation file names the two databases.
class FixtureProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ZrBaseTest::application();
        const QString programFolder = m_folder.filePath(QStringLiteral("Program"));
        m_program = programFolder + QStringLiteral("/CorvellaProbe");
        ASSERT_TRUE(QDir().mkpath(programFolder));
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZR_APPLICATION_PROBE), m_program));
        m_environment = ZrBaseTest::probeEnvironment(m_folder.path());
    }

    void configure(const QString &data, const QString &files)
    {
        ASSERT_TRUE(writeBytes(m_folder.filePath(QStringLiteral("Program/Workstation.ini")),
                               "[Directories]\r\nDocuments=" + data.toUtf8() + "\r\nFiles=" + files.toUtf8()
                                   + "\r\nAppData=" + QFile::encodeName(m_folder.filePath(QStringLiteral("AppData")))
                                   + "\r\n"));
    }

    // What the probe printed after setup: "1" for success, else the exception's text; every line
    // in m_said.
    QString setup(bool revert, const QMap<QString, QString> &variables = {})
    {
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("ZR_PROBE_MODE"), QStringLiteral("fixture"));
        environment.insert(QStringLiteral("ZR_PROBE_USER"), QStringLiteral("3"));
        environment.insert(QStringLiteral("ZR_PROBE_REVERT"), revert ? QStringLiteral("1") : QStringLiteral("0"));
        environment.insert(QStringLiteral("ZR_PROBE_SCRIPTS"), m_folder.filePath(QStringLiteral("never.sql")));
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            environment.insert(it.key(), it.value());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QDir::tempPath());
        process.start(m_program, QStringList());
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        QMap<QString, QString> said;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            const int at = line.indexOf('=');
            if (at > 0)
                said.insert(QString::fromUtf8(line.left(at)), QString::fromUtf8(line.mid(at + 1)));
        }
        m_said = said;
        return said.value(QStringLiteral("error"), said.value(QStringLiteral("setup")));
    }

    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zruth-XXXXXX")};
    QMap<QString, QString> m_said;
    QString m_program;
    QProcessEnvironment m_environment;
};

} // namespace

// Live databases and their samples: "Data" and "Demo" folders with slashes, or with backslashes
// inside the file names (what a path written with backslashes is here).
TEST_F(FixtureProgram, RevertPutsTheSamplesInPlaceWithEitherSeparator)
{
    struct Layout
    {
        const char *name;
        QString folder;
        QString data;
        QString files;
        QString prefix;
    };
    const QString slash = m_folder.filePath(QStringLiteral("inst"));
    const QString back = m_folder.filePath(QStringLiteral("back"));
    const Layout layouts[] = {
        {"slashes, default server", slash + QStringLiteral("/Data"), slash + QStringLiteral("/Data/data.fdb"),
         slash + QStringLiteral("/Data/files.fdb"), QStringLiteral("localhost/3052:")},
        {"backslashes, plain paths", back, back + QStringLiteral("/x\\Data\\data.fdb"),
         back + QStringLiteral("/x\\Data\\files.fdb"), QString()},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        ASSERT_TRUE(QDir().mkpath(layout.folder));
        QString sampleData = layout.data;
        QString sampleFiles = layout.files;
        for (QString *sample : {&sampleData, &sampleFiles}) {
            sample->replace(QStringLiteral("\\Data\\"), QStringLiteral("\\Demo\\"));
            sample->replace(QStringLiteral("/Data/"), QStringLiteral("/Demo/"));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(*sample).path()));
        }
        ASSERT_TRUE(writeBytes(layout.data, "live data, longer than its sample"));
        ASSERT_TRUE(writeBytes(layout.files, "live files"));
        ASSERT_TRUE(QFile::setPermissions(layout.data, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ReadGroup));
        const QByteArray dataSample("sample data\0\xff", 13);
        ASSERT_TRUE(writeBytes(sampleData, dataSample));
        ASSERT_TRUE(writeBytes(sampleFiles, "sample files"));
        const QStringList before = QDir(layout.folder).entryList(QDir::Files, QDir::Name);
        configure(layout.prefix + layout.data, layout.prefix + layout.files);

        // Without revert nothing is touched; the login fails, the files being no databases.
        EXPECT_EQ(setup(false), s_notUpdated);
        EXPECT_EQ(readBytes(layout.data), QByteArray("live data, longer than its sample"));

        EXPECT_EQ(setup(true), s_notUpdated);
        EXPECT_EQ(readBytes(layout.data), dataSample);
        EXPECT_EQ(readBytes(layout.files), QByteArray("sample files"));
        EXPECT_EQ(readBytes(sampleData), dataSample);
        EXPECT_EQ(QFile::permissions(layout.data),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                      | QFileDevice::ReadGroup);
        EXPECT_EQ(QDir(layout.folder).entryList(QDir::Files, QDir::Name), before);
    }
}

TEST_F(FixtureProgram, RevertRefusesADatabaseAServerHasOpenAndAMissingSample)
{
    ZrTest::useFirebirdTestConfiguration();
    ZrTest::FirebirdServer server;
    QString error;
    ASSERT_TRUE(ZrTest::firebirdServer(server, &error)) << qPrintable(error);
    const QString data = m_folder.filePath(QStringLiteral("inst/Data/data.fdb"));
    const QString files = m_folder.filePath(QStringLiteral("inst/Data/files.fdb"));
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("inst/Data"))));
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("inst/Demo"))));
    ASSERT_TRUE(ZrTest::createTestDatabase(data, &server, &error)) << qPrintable(error);
    ASSERT_TRUE(writeBytes(files, "live files"));
    ASSERT_TRUE(writeBytes(m_folder.filePath(QStringLiteral("inst/Demo/data.fdb")), "sample data"));
    ASSERT_TRUE(writeBytes(m_folder.filePath(QStringLiteral("inst/Demo/files.fdb")), "sample files"));
    configure(data, files);

    // isql-fb keeps the database attached: the server holds its file.
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_PASSWORD"), server.password);
    holder.setProcessEnvironment(environment);
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-user"), server.user,
                                         server.connectionString(data)});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write("select 'attached' from rdb$database;\n");
    QByteArray said;
    ASSERT_TRUE(ZrBaseTest::waitFor([&] {
        said += holder.readAll();
        return said.contains("attached");
    }, 30000)) << said.constData();
    const qint64 size = QFileInfo(data).size();

    EXPECT_EQ(setup(true), s_notReverted);
    EXPECT_EQ(QFileInfo(data).size(), size);
    EXPECT_NE(readBytes(data), QByteArray("sample data"));
    EXPECT_EQ(readBytes(files), QByteArray("live files"));
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(30000));

    // A sample that cannot be read leaves the live file as it was.
    ASSERT_TRUE(QFile::remove(m_folder.filePath(QStringLiteral("inst/Demo/data.fdb"))));
    const QByteArray live = readBytes(data);
    EXPECT_EQ(setup(true), s_notReverted);
    EXPECT_EQ(readBytes(data), live);
    EXPECT_EQ(QDir(m_folder.filePath(QStringLiteral("inst/Data"))).entryList(QDir::Files, QDir::Name),
              (QStringList {QStringLiteral("data.fdb"), QStringLiteral("files.fdb")}));
}

// Without revert on a database of the fixture's server: setup logs in by user id through the
// version check, setupWithLogin through the login flow (its single password-less user); a login
// the flow leaves to the window (closed) throws.
TEST_F(FixtureProgram, SetupLogsInByIdOrThroughTheLoginFlow)
{
    ZrBaseTest::Databases databases;
    QString error;
    ASSERT_TRUE(databases.create(&error)) << qPrintable(error);
    const auto users = [&databases](const char *bertActive) {
        bool ok = false;
        const QString output = databases.isql(
            QStringLiteral("delete from sys_users;\ndelete from db_version;\n"
                           "insert into db_version values (7, 4, 9);\n"
                           "insert into sys_users (id, isactive, name, u_us, passwd) values (3, 'T', 'Anna', 'anna', '%1');\n"
                           "insert into sys_users (id, isactive, name, u_us, passwd) values (4, '%3', 'Bert', 'bert', '%2');\n"
                           "commit;\n")
                .arg(QString(ZrHashPassword(QString(), 3, ZrCryptographicHash::Sha1)),
                     QString(ZrHashPassword(QStringLiteral("b3rt"), 4, ZrCryptographicHash::Sha1)),
                     QLatin1String(bertActive)),
            &ok);
        EXPECT_TRUE(ok) << qPrintable(output);
    };
    users("F");
    const ZrTest::FirebirdServer &server = databases.server();
    configure(server.connectionString(databases.dataPath()), server.connectionString(databases.filesPath()));
    ASSERT_TRUE(writeBytes(m_folder.filePath(QStringLiteral("Program/CorvellaRoradi.ini")),
                           "[Firebird]\r\nUserName=" + server.user.toUtf8() + "\r\nPassword="
                               + ZrCrypt::Encrypt(server.password, server.user).toLatin1() + "\r\n"));
    const QMap<QString, QString> withLogin {{QStringLiteral("ZR_PROBE_WITH_LOGIN"), QStringLiteral("1")}};

    EXPECT_EQ(setup(false), QStringLiteral("1"));
    EXPECT_EQ(m_said.value(QStringLiteral("sessionUser")), QStringLiteral("0"));
    EXPECT_EQ(setup(false, withLogin), QStringLiteral("1"));
    EXPECT_EQ(m_said.value(QStringLiteral("sessionUser")), QStringLiteral("3"));

    users("T");
    EXPECT_EQ(setup(false, withLogin), s_notUpdated);
    EXPECT_EQ(m_said.value(QStringLiteral("box")), QStringLiteral("Login"));
}

namespace {

class UnitTestHelperStatements : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::DatabaseTest::SetUp();
        connectData();
        other(QStringLiteral("insert into sys_vargroup (id, groupname) values (7, 'Mail');"));
        m_database = GetDatabaseData();
        ASSERT_NE(m_database, nullptr);
    }

    ZrSqlDatabase *m_database = nullptr;
};

} // namespace

TEST_F(UnitTestHelperStatements, ExistsInDbInItsThreeForms)
{
    EXPECT_TRUE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("groupname = 'Mail'")));
    EXPECT_FALSE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("id = 8")));
    EXPECT_TRUE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("groupname"),
                                             ZrSqlVariant(QStringLiteral("Mail"))));
    EXPECT_FALSE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("SYS_VARGROUP"), QStringLiteral("id"),
                                              ZrSqlVariant(8)));
    const QString condition = QStringLiteral("id = ? and groupname = ?");
    EXPECT_TRUE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), condition,
                                             ZrSqlVariantList {ZrSqlVariant(7), ZrSqlVariant(QStringLiteral("Mail"))}));
    EXPECT_FALSE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), condition,
                                              ZrSqlVariantList {ZrSqlVariant(7), ZrSqlVariant(QStringLiteral("Post"))}));
    // Fewer values than placeholders: the SQL layer's error.
    EXPECT_THROW(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), condition,
                                              ZrSqlVariantList {ZrSqlVariant(7)}),
                 ZrSqlException);
    EXPECT_THROW(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("nosuch = 1")),
                 ZrSqlException);
}

TEST_F(UnitTestHelperStatements, NamesThatAreNotPlainIdentifiersAreRefused)
{
    for (const QString &name : {QString(), QStringLiteral("1table"), QStringLiteral("sys_vargroup where 1=1 or id"),
                                QStringLiteral("\"sys_vargroup\""), QStringLiteral("sys_vargroup;")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(ZrUnitTestHelper::existsInDb(m_database, name, QStringLiteral("id = 7")), std::invalid_argument);
        EXPECT_THROW(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), name, ZrSqlVariant(7)),
                     std::invalid_argument);
    }
    EXPECT_TRUE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("ID"),
                                             ZrSqlVariant(7)));
}

TEST_F(UnitTestHelperStatements, ExecuteInDbCommits)
{
    ZrUnitTestHelper::executeInDb(m_database, QStringLiteral("update sys_vargroup set groupname = 'Post' where id = 7"));
    EXPECT_EQ(m_databases.value(QStringLiteral("select groupname from sys_vargroup where id = 7;")), QStringLiteral("Post"));
    EXPECT_THROW(ZrUnitTestHelper::executeInDb(m_database, QStringLiteral("update nosuch set a = 1")), ZrSqlException);
}
