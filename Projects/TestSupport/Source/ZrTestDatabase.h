#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// An SQL string literal of text.
QString sqlLiteral(const QString &text);

} // namespace ZrTest
