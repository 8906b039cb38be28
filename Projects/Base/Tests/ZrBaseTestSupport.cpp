/*
 * Gives the base tests their shared surroundings: one application object made on first use,
 * scratch Firebird databases reached both through the product's connections and through isql, and
 * small makers of test data. Static initialisers register the global environment and set up the
 * modal window driver before any test runs, while the application object waits for the first call
 * of application(), which Databases::create() makes too. The fixtures build on each other:
 * DatabaseTest creates the databases, SettingsTest connects one and points the settings at a test
 * user, and their TearDown methods undo this in reverse.
 */
#include "ZrBaseTestSupport.h"
#include "ZrTestSupport.h"

#include "ZrCommandWindow.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrObjectCleanupHandler.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlTransaction.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMessageBox>
#include <QPair>
#include <QProcess>
#include <QTextStream>
#include <QWidget>

#include <memory>

#include <cstdlib>
#include <unistd.h>

namespace ZrBaseTest {

QByteArray pictureBytes(int size, const QColor &colour, const char *format)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, so the encoded picture is complete there once save()
    // returns.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString hexLiteral(const QByteArray &bytes)
{
    // The two bytes 00 and FF become x'00ff'; an empty array becomes x''.
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

void screenshot(QWidget &widget, const char *name)
{
    const QString path = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".png");
    // The folder is taken from the full path, so a name with a subfolder in it works as well.
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(widget.grab().save(path));
}

namespace {

// QApplication takes the count by reference and keeps the argument pointer, so both must outlive
// it; as statics they also let setArguments() change what the running application reports.
int s_argc = 1;
char s_name[] = "ZrBaseTests";
// Eight slots hold the program name, at most six arguments and the closing null pointer.
char *s_argv[8] = {s_name, nullptr};
// Owns the bytes s_argv points into, so it may only change together with s_argv.
QList<QByteArray> s_arguments;
QApplication *s_application = nullptr;

// Ends the connections and the singletons while the client library is still loaded.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // A run whose tests never asked for the application has nothing to end here.
        if (!s_application)
            return;
        // The two named connections go first, then the singletons, then the pools, and the
        // application object last, so that it still exists while the others shut down.
        DisconnectDatabaseData();
        DisconnectDatabaseFiles();
        ZrObjectCleanupHandler::instance()->cleanUp();
        ZrSqlDatabase::ShutdownPooledConnections();
        ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);
        delete s_application;
        s_application = nullptr;
    }
};

// googletest takes ownership of the environment. The comma expression only turns the call into a
// value, so that it runs during static initialisation, ahead of the tests.
const bool s_registered = (::testing::AddGlobalTestEnvironment(new ApplicationEnvironment), true);

// The modal window driver keeps a command window's caption and description and saves pictures of
// the windows with the other screenshots.
const bool s_modalDriverSet = [] {
    ZrTest::ModalDriver::setScreenshotFolder(QString::fromUtf8(ZR_SCREENSHOT_DIR));
    // Runs for a modal window the driver meets; a window of another type leaves the notice as it
    // came.
    ZrTest::ModalDriver::setDescriber([](QWidget *modal, ZrTest::ModalDriver::Notice *notice) {
        if (auto *window = qobject_cast<ZrCommandWindow *>(modal)) {
            notice->caption = window->caption();
            notice->description = window->description();
        }
    });
    return true;
}();

} // namespace

QApplication *application()
{
    // Everything in this block has to happen before the QApplication is constructed: Qt wants the
    // shared context attribute set by then, and the environment variables must be there when the
    // web engine starts. The last argument 0 of setenv() keeps a value that was set from outside.
    if (!s_application) {
        ZrTest::useFirebirdTestConfiguration();
        // The web engine (the greeting page) needs shared contexts and, offscreen, the software
        // backend; as root its sandbox refuses to start.
        setenv("QT_QUICK_BACKEND", "software", 0);
        if (geteuid() == 0)
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        s_application = new QApplication(s_argc, s_argv);
        QCoreApplication::setApplicationName(QStringLiteral("ZrBaseTests"));
    }
    return s_application;
}

void setArguments(const QList<QByteArray> &arguments)
{
    // The old byte arrays are released here, so the pointers in s_argv are stale until the loop
    // and the closing null below have replaced them.
    s_arguments = arguments;
    s_argc = 1;
    // Iterates by reference over the static list, not the parameter, because data() must point
    // into storage that stays alive after the return.
    for (QByteArray &argument : s_arguments) {
        // Arguments fill slots 1 to 6; at 7 the loop stops and leaves the last slot for the null
        // pointer. A seventh argument is dropped silently.
        if (s_argc >= 7)
            break;
        s_argv[s_argc++] = argument.data();
    }
    s_argv[s_argc] = nullptr;
}

// Hashes with python3 so that the expected value does not come from the product's own code. A
// failure is reported to the running test and gives a null string.
QString pythonPasswordHash(int userId, const QString &password)
{
    // Set-ups ask for the same hashes again; python3 runs once for each.
    static QMap<QPair<int, QString>, QString> s_hashes;
    const QPair<int, QString> key(userId, password);
    const auto known = s_hashes.constFind(key);
    if (known != s_hashes.constEnd())
        return *known;
    QProcess python;
    // The password travels as the hex digits of its UTF-8 bytes, so the command line stays plain
    // ASCII whatever the locale: "ä" is passed as c3a4. A character without a cp1252 code makes
    // python end with an error, which lands in the failure branch below.
    python.start(ZrTest::python3(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import hashlib, sys\n"
                                 "text = sys.argv[1] + bytes.fromhex(sys.argv[2]).decode('utf-8') + 'QuillbarnDesks.net'\n"
                                 "print(hashlib.sha1(text.encode('cp1252')).hexdigest())"),
                  QString::number(userId), QString::fromLatin1(password.toUtf8().toHex())});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << python.readAllStandardError().constData();
        return QString();
    }
    const QString hash = QString::fromLatin1(python.readAllStandardOutput()).trimmed();
    // Only a successful run is remembered; after a failure the next call starts python3 again.
    s_hashes.insert(key, hash);
    return hash;
}

bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    return ZrTest::waitUntil(done, milliseconds);
}

void settle(ZrSqlDatabase &database)
{
    // Making a transaction waits for the worker, which handles its requests in order.
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
}

bool Databases::create(QString *error)
{
    // The application sets the Firebird test configuration on its first call, so it comes before
    // the server is asked for.
    application();
    if (!ZrTest::firebirdServer(m_server, error))
        return false;
    m_dataPath = m_folder.filePath(QStringLiteral("data.fdb"));
    m_filesPath = m_folder.filePath(QStringLiteral("files.fdb"));
    // The files database is only tried when the data database worked, so error holds the reason of
    // the first failure. Both files lie in the temporary folder, which goes with this object.
    return ZrTest::createDatabaseFromScripts(m_dataPath, m_server, {ZrTest::productSchemaScript()}, error)
           && ZrTest::createDatabaseFromScripts(m_filesPath, m_server, {ZrTest::productFilesSchemaScript()}, error);
}

ZrDatabaseConnectionSettings Databases::dataSettings(const QString &user, const QString &password) const
{
    // The user decides for both values: without a user the server's own account is taken and a
    // given password is ignored.
    return ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_dataPath, user.isEmpty() ? m_server.user : user,
                                        user.isEmpty() ? m_server.password : password, QStringLiteral("UTF8"),
                                        QString(), QString(), QString());
}

ZrDatabaseConnectionSettings Databases::filesSettings() const
{
    return ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_filesPath, m_server.user, m_server.password,
                                        QStringLiteral("UTF8"), QString(), QString(), QString());
}

// Builds a script that connects, runs the statements and commits, and feeds it to isql on standard
// input. The statements need their own terminators. As the work is committed in a separate
// attachment, transactions begun afterwards on the product's connections can see it.
QString Databases::isql(const QString &sql, bool *ok, const QString &user, const QString &password,
                        const QString &path) const
{
    QString input;
    QTextStream out(&input);
    out << "SET HEADING OFF;\n";
    out << "CONNECT " << ZrTest::sqlLiteral(m_server.connectionString(path.isEmpty() ? m_dataPath : path))
        << " USER " << ZrTest::sqlLiteral(user.isEmpty() ? m_server.user : user) << " PASSWORD "
        << ZrTest::sqlLiteral(user.isEmpty() ? m_server.password : password) << ";\n";
    out << sql << "\n";
    out << "COMMIT;\n";
    out.flush();
    QString output;
    // With -b isql stops at the first failing statement and ends with a non-zero code, which is
    // what ok rests on. The -ch character set matches the UTF-8 bytes of the input.
    const int code = ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b"),
                                                                     QStringLiteral("-ch"), QStringLiteral("UTF8")},
                                             input.toUtf8(), &output);
    if (ok)
        *ok = code == 0;
    return output;
}

// Takes the first line that is not blank, with all its columns; callers who want several values
// join them in the query, as in count(*) || '|' || max(id). No output gives a null string.
QString Databases::value(const QString &sql, const QString &path) const
{
    bool ok = false;
    const QString output = isql(sql, &ok, QString(), QString(), path);
    // The error comes back as the value, so a comparison in a test fails and shows the reason.
    if (!ok)
        return QStringLiteral("<error: %1>").arg(output);
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

} // namespace ZrBaseTest

void ZrBaseTest::DatabaseTest::SetUp()
{
    QString error;
    // A fatal failure here makes googletest skip the test body, but TearDown still runs.
    ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
}

void ZrBaseTest::DatabaseTest::TearDown()
{
    // The connections must end before m_databases is destroyed, since its temporary folder holds
    // the database files.
    DisconnectDatabaseData();
    DisconnectDatabaseFiles();
}

void ZrBaseTest::DatabaseTest::connectData()
{
    int sessionId = 0;
    QString error;
    // The assertion only returns from this method, so a caller that goes on to use the connection
    // has to look at HasFatalFailure() first.
    ASSERT_TRUE(ConnectDatabaseData(sessionId, 5, m_databases.dataSettings(), error)) << qPrintable(error);
}

void ZrBaseTest::DatabaseTest::other(const QString &sql)
{
    bool ok = false;
    const QString output = m_databases.isql(sql, &ok);
    ASSERT_TRUE(ok) << qPrintable(output);
}

namespace ZrBaseTest {

void SettingsTest::SetUp()
{
    DatabaseTest::SetUp();
    // The failed assertions in the base SetUp() and in connectData() do not leave this method by
    // themselves; without the two checks the settings would be used with no database behind them.
    if (HasFatalFailure())
        return;
    connectData();
    if (HasFatalFailure())
        return;
    ZrSettings *settings = ZrSettings::instance();
    // Remembered before the switch, because the settings object is shared by the whole program and
    // TearDown() has to put the user back.
    m_previousUser = settings->getUserContext();
    settings->setUserContext(kSettingsUser);
    settings->setCache(false);
}

void SettingsTest::TearDown()
{
    // The settings are put back while the data database is still connected; the base class ends
    // the connection afterwards.
    if (ZrSettings *settings = ZrSettings::instance()) {
        settings->setCache(true);
        settings->setUserContext(m_previousUser);
    }
    DatabaseTest::TearDown();
}

QString groupRowsSql(const QString &groupName102)
{
    // The order matters: the user row comes first, then the group that came with it is deleted,
    // and only then is 105 written as the user's own group. The given name is quoted as an SQL
    // literal, so an apostrophe in it does no harm.
    return QStringLiteral("insert into sys_users (id, isactive, u_us, name) values (10, 'T', 'AN', "
                          "'Anna Berg');\n"
                          "delete from sys_usergroups where id_user = 10;\n"
                          "insert into sys_usergroups (id, name, issystem, isactive, id_user, "
                          "description) values (101, 'Admins', 'f', 'T', null, 'Top group');\n"
                          "insert into sys_usergroups (id, name, issystem, isactive, id_user) "
                          "values (102, %1, 'f', 'T', null);\n"
                          "insert into sys_usergroups (id, name, issystem, isactive, id_user) "
                          "values (103, 'Old sales', 'f', 'F', null);\n"
                          "insert into sys_usergroups (id, name, issystem, isactive, id_user) "
                          "values (105, 'Anna Berg', 't', 'T', 10);\n")
        .arg(ZrTest::sqlLiteral(groupName102));
}

QString rightsGroupRowsSql(bool g2Active, const QList<QPair<int, int>> &links)
{
    // The generator is moved before the user is inserted, because that insert makes the user's own
    // group with a generated id, which must not meet the fixed ids 100, 101 and 200.
    QString sql = QStringLiteral("set generator SYS_USERGROUPS_GEN to 20;\n"
                                 "insert into sys_users (id, isactive, name, u_us) "
                                 "values (7, 'T', 'anna', 'anna');\n"
                                 "insert into sys_usergroups (id, name, issystem, isactive) "
                                 "values (100, 'G1', 'f', 'T');\n"
                                 "insert into sys_usergroups (id, name, issystem, isactive) "
                                 "values (101, 'G2', 'f', '%1');\n"
                                 "insert into sys_usergroups (id, issystem) values (200, 't');\n")
                      .arg(QLatin1String(g2Active ? "T" : "F"));
    for (const auto &link : links) {
        // The own group's id is generated, so child 0 is looked up by its user. The link (100,
        // 101) gives "values (100, 101)", while (100, 0) puts the subselect in the second place.
        const QString child = link.second
                                  ? QString::number(link.second)
                                  : QStringLiteral("(select id from sys_usergroups where id_user = 7)");
        sql += QStringLiteral("insert into sys_usergroups_hierarchie (id_parent, id_child) "
                              "values (%1, %2);\n")
                   .arg(link.first)
                   .arg(child);
    }
    return sql + QStringLiteral("set generator SYS_USERGROUPS_GEN to 500;\n");
}

} // namespace ZrBaseTest
