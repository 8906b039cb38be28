#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace ZrTest {

// The throw-away Firebird server that the CTest fixture FirebirdServer runs on 127.0.0.1.
struct FirebirdServer
{
    QString host;
    quint16 port = 0;
    QString user;
    QString password;
    QString configFolder;

    // Firebird's "host/port", to be joined with a database path by ':'.
    QString hostAndPort() const { return host + QLatin1Char('/') + QString::number(port); }
    QString connectionString(const QString &databasePath) const
    {
        return hostAndPort() + QLatin1Char(':') + databasePath;
    }
};

// Reads the fixture's file (named by ZR_TEST_FIREBIRD_SERVER, else the build tree's default).
// False, with the reason in error, when the fixture's server is not running.
bool firebirdServer(FirebirdServer &server, QString *error = nullptr);

class ScopedEnvironment;

// A throw-away server of the caller's own, started the way the fixture's is, for tests that drive
// a server into failures (full volumes, aborted restores): the server does not always come out
// of those whole, and the tests sharing the fixture's must not pay for it. While it lives,
// firebirdServer() reads its file; the server stops when it goes.
class PrivateFirebirdServer
{
public:
    // In folder (a short path), or in a new temporary folder.
    explicit PrivateFirebirdServer(const QString &folder = QString());
    ~PrivateFirebirdServer();
    PrivateFirebirdServer(const PrivateFirebirdServer &) = delete;
    PrivateFirebirdServer &operator=(const PrivateFirebirdServer &) = delete;

    // False, with the script's output in error(), when the server did not start.
    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }

private:
    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_folder;
    bool m_running = false;
    QString m_error;
    std::unique_ptr<ScopedEnvironment> m_serverFile;
};

// Points this process, and the programs it starts, at a Firebird configuration folder of the
// tests: the fixture's when it ran, otherwise one made for this process. Embedded access uses
// it instead of the machine's configuration. Call before the first use of the client library.
QString useFirebirdTestConfiguration();

QString isqlProgram();
QString gbakProgram();
QString testSchemaScript();
// The schema scripts of the product's data and files databases.
QString productSchemaScript();
QString productFilesSchemaScript();

// Runs a Firebird tool with the given standard input; returns its exit code (-1 when it did
// not run) and its standard output and error in output.
int runFirebirdTool(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray(),
                    QString *output = nullptr);

// Creates the database file at path (an absolute path) with character set UTF8 and the test
// schema: through the server when one is given, otherwise embedded.
bool createTestDatabase(const QString &path, const FirebirdServer *server, QString *error = nullptr);

// Runs the script file on the existing database at path through the fixture's server (isql-fb,
// the password through standard input). False, with isql-fb's output in error, when it fails.
bool runSqlScript(const QString &path, const FirebirdServer &server, const QString &script,
                  QString *error = nullptr);

// createTestDatabase, then the scripts in order, through the server. The result of one set of
// scripts (and test schema) is made once per fixture folder and copied for every later call, so
// the tests of a run pay for each schema once.
bool createDatabaseFromScripts(const QString &path, const FirebirdServer &server, const QStringList &scripts,
                               QString *error = nullptr);

// An SQL string literal of text.
QString sqlLiteral(const QString &text);

} // namespace ZrTest
