// A script of 10,000 INSERTs and a final COMMIT run by ZrSqlScript::execute (read from the file,
// parsed and run statement by statement on the connection's worker thread) against isql-fb -i
// running the same file, in the same run, over loopback to the server that `make bench` starts
// (ZR_BENCH_FIREBIRD_SERVER); skipped without one.
#include "ZrFirebirdBench.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlScript.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

// Times one script file through ZrSqlScript and through an isql-fb process. BenchSetup creates a
// temporary database and writes the script on first use; both benchmarks take their connection
// data and paths from that one instance and skip with its error text if setup failed. The file can
// be run repeatedly because bench_script has no key; the table grows by 10,000 rows each time. The
// first benchmark waits in an event loop for the script's signals, the second for the process to
// end.
constexpr int kInserts = 10000;

using ZrFirebirdBench::sqlLiteral;

// The database and the script file, made once per run.
class BenchSetup
{
public:
    static BenchSetup &instance()
    {
        // Built at the first call and destroyed at program end, so the setup happens once for both
        // benchmarks and outside their timed loops.
        static BenchSetup setup;
        return setup;
    }

    // An empty m_error is the only mark of success; the constructor returns early after setting
    // it, which can leave later members such as m_script empty.
    bool valid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    const QString &tool() const { return m_tool; }
    const QString &script() const { return m_script; }
    const QString &hostAndPort() const { return m_hostAndPort; }
    const QString &path() const { return m_path; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }

private:
    BenchSetup()
    {
        ZrFirebirdBench::ensureApplication();
        m_tool = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        const std::optional<ZrFirebirdBench::Server> server = ZrFirebirdBench::loopbackServer();
        if (m_tool.isEmpty() || !server) {
            m_error = QStringLiteral("no loopback server (ZR_BENCH_FIREBIRD_SERVER) or no isql-fb; make bench starts one");
            return;
        }
        m_user = server->user;
        m_password = server->password;
        m_path = m_folder.filePath(QStringLiteral("script.fdb"));
        m_hostAndPort = server->hostAndPort;
        const QString failure = ZrFirebirdBench::runIsql(
            m_tool, server->createDatabase(m_path)
                        + QStringLiteral(" DEFAULT CHARACTER SET UTF8;\n"
                                         "CREATE TABLE bench_script (id INTEGER, label VARCHAR(40));\nCOMMIT;\n"));
        if (!failure.isEmpty()) {
            m_error = QStringLiteral("creating the database failed: ") + failure;
            return;
        }
        m_script = m_folder.filePath(QStringLiteral("inserts.sql"));
        QFile file(m_script);
        if (!file.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write the script");
            return;
        }
        // Declared after file, so it is destroyed first and flushes its buffer while the file is
        // still open.
        QTextStream out(&file);
        for (int i = 0; i < kInserts; ++i)
            out << "INSERT INTO bench_script (id, label) VALUES (" << i << ", 'row " << i << "');\n";
        out << "COMMIT;\n";
    }

    // QTemporaryDir deletes the folder with the database and the script when the instance goes.
    QTemporaryDir m_folder;
    QString m_error;
    QString m_tool;
    QString m_script;
    QString m_hostAndPort;
    QString m_path;
    QString m_user;
    QString m_password;
};

void executeScript_ours(benchmark::State &state)
{
    BenchSetup &setup = BenchSetup::instance();
    if (!setup.valid()) {
        state.SkipWithError(setup.error().toStdString().c_str());
        return;
    }
    ZrSqlDatabase database(setup.hostAndPort(), setup.path(), setup.user(), setup.password(),
                           QStringLiteral("UTF8"), QString(), QString(), QString(), true);
    for (auto _ : state) {
        bool failed = false;
        {
            ZrSqlScript script(database);
            QEventLoop loop;
            QObject::connect(&script, &ZrSqlScript::executed, &loop, &QEventLoop::quit);
            // Either signal ends the wait, but only error sets failed, which is read after the
            // block and therefore lives outside it.
            QObject::connect(&script, &ZrSqlScript::error, &loop, [&] {
                failed = true;
                loop.quit();
            });
            QFile file(setup.script());
            file.open(QIODevice::ReadOnly);
            script.parse(file);
            script.execute();
            loop.exec();
        }
        // No event loop runs between iterations, so objects passed to deleteLater would pile up
        // unless their deletion is sent here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (failed) {
            state.SkipWithError("the script failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// isql-fb on the same file and server, one process per iteration.
void executeScript_reference(benchmark::State &state)
{
    BenchSetup &setup = BenchSetup::instance();
    if (!setup.valid()) {
        state.SkipWithError(setup.error().toStdString().c_str());
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), setup.user());
    environment.insert(QStringLiteral("ISC_PASSWORD"), setup.password());
    for (auto _ : state) {
        // Each iteration pays for starting a process and attaching, whereas the other benchmark
        // keeps one ZrSqlDatabase for all iterations.
        QProcess isql;
        isql.setProcessEnvironment(environment);
        // The -b option makes isql-fb stop at the first error and exit with a nonzero code, which
        // the check below needs; otherwise it would carry on with the next statement.
        isql.start(setup.tool(),
                   {QStringLiteral("-i"), setup.script(), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                    QStringLiteral("-b"), QStringLiteral("-q"), setup.hostAndPort() + QLatin1Char(':') + setup.path()},
                   QIODevice::ReadOnly);
        // Ten minutes in milliseconds; Qt's default of 30 seconds could end the wait too early.
        isql.waitForFinished(600000);
        if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
            state.SkipWithError("isql-fb failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

} // namespace

BENCHMARK(executeScript_ours)->Name("ExecuteScript/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(executeScript_reference)->Name("ExecuteScript/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
