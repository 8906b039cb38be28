// Ten small update scripts through the updater (one isql-fb process per script, chained by
// process signals) against running isql-fb on the same ten scripts one after another by hand,
// in the same run, over loopback to the server that `make bench` starts
// (ZR_BENCH_FIREBIRD_SERVER); skipped without one.
#include "ZrConcurrentSqlScriptUpdater.h"
#include "ZrDatabaseConnectionSettings.h"
#include "ZrFirebirdBench.h"
#include "ZrSqlScriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

// Measures what the updater adds to, or saves over, plain isql runs on the same script files.
// BenchSetup creates the database, its one table and the scripts on first use, and both benchmarks
// then read from it. The updater side waits in an event loop for a finished or error signal, while
// the reference side blocks on each process in turn. Every pass inserts ten more rows into the
// same table, which is not emptied in between.
constexpr int kScripts = 10;

using ZrFirebirdBench::sqlLiteral;

// The database and the scripts, made once per run.
class BenchSetup
{
public:
    // Built by whichever benchmark calls first, before its timed loop, and destroyed at the end of
    // the process together with the temporary folder.
    static BenchSetup &instance()
    {
        static BenchSetup setup;
        return setup;
    }

    // The script list is filled last, so a missing tool, a missing server or a failed database
    // creation leaves it empty.
    bool valid() const { return !m_scripts.isEmpty(); }
    const QString &error() const { return m_error; }
    const QString &tool() const { return m_tool; }
    const ZrDatabaseConnectionSettings &settings() const { return m_settings; }
    const QList<ZrSqlScriptFile> &scripts() const { return m_scripts; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }
    const QString &database() const { return m_database; }

private:
    BenchSetup()
    {
        ZrFirebirdBench::ensureApplication();
        m_tool = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        // Every Firebird process of this run uses the server's client configuration.
        const std::optional<ZrFirebirdBench::Server> server = ZrFirebirdBench::loopbackServer();
        if (m_tool.isEmpty() || !server) {
            m_error = QStringLiteral("no loopback server (ZR_BENCH_FIREBIRD_SERVER) or no isql-fb; make bench starts one");
            return;
        }
        m_user = server->user;
        m_password = server->password;

        const QString path = m_folder.filePath(QStringLiteral("bench.fdb"));
        const QString &hostAndPort = server->hostAndPort;
        // Server and file in one string, as isql takes them for its last argument; m_settings gets
        // the two parts separately.
        m_database = server->connectString(path);
        // The text from createDatabase() is an unfinished statement that the character set clause
        // completes. The COMMIT makes the table visible to the connections of the later isql
        // processes. An empty result means success.
        const QString failure = ZrFirebirdBench::runIsql(
            m_tool, server->createDatabase(path)
                        + QStringLiteral(" DEFAULT CHARACTER SET UTF8;\n"
                                         "CREATE TABLE bench_rows (id INTEGER, label VARCHAR(40));\nCOMMIT;\n"));
        if (!failure.isEmpty()) {
            m_error = QStringLiteral("creating the database failed: ") + failure;
            return;
        }
        m_settings = ZrDatabaseConnectionSettings(hostAndPort, path, m_user, m_password, QStringLiteral("UTF8"),
                                                  QString(), QString(), QString());
        const QString scriptFolder = m_folder.filePath(QStringLiteral("Updates"));
        QDir().mkpath(scriptFolder);
        // Access for the owner alone; the execute bit is what lets the owner reach files in the
        // folder.
        QFile::setPermissions(scriptFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (int i = 1; i <= kScripts; ++i) {
            // The number is padded to two digits, so 3 gives upd_e07040003.sql and 10 gives
            // upd_e07040010.sql, and sorting by name keeps the numeric order.
            QFile script(scriptFolder + QStringLiteral("/upd_e070400%1.sql").arg(i, 2, 10, QLatin1Char('0')));
            if (!script.open(QIODevice::WriteOnly))
                return;
            // arg() replaces both %1 marks, so script 3 inserts (3, 'script 3'). Each script
            // commits for itself because each one runs in its own isql process.
            script.write(QStringLiteral("INSERT INTO bench_rows VALUES (%1, 'script %1');\nCOMMIT;\n").arg(i).toUtf8());
            // Closing flushes the buffered text, so the file is complete before anything reads it.
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            m_scripts << ZrSqlScriptFile(script.fileName());
        }
    }

    QTemporaryDir m_folder;
    QString m_error;
    QString m_tool;
    QString m_user;
    QString m_password;
    QString m_database;
    ZrDatabaseConnectionSettings m_settings;
    QList<ZrSqlScriptFile> m_scripts;
};

void updateScripts_ours(benchmark::State &state)
{
    BenchSetup &setup = BenchSetup::instance();
    if (!setup.valid()) {
        state.SkipWithError(setup.error().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // A new updater for each iteration, so its construction and destruction are part of the
        // measured time.
        ZrConcurrentSqlScriptUpdater updater(setup.settings(), setup.tool());
        QEventLoop loop;
        bool failed = false;
        // Both connections are made before start() so that no signal is missed. The loop is the
        // receiver or context of both, and being declared after the updater it is destroyed first,
        // which ends the connections while the updater still exists.
        QObject::connect(&updater, &ZrConcurrentSqlScriptUpdater::finishedUpdating, &loop, &QEventLoop::quit);
        QObject::connect(&updater, &ZrConcurrentSqlScriptUpdater::errored, &loop, [&] {
            failed = true;
            loop.quit();
        });
        updater.start(setup.scripts());
        // Blocks here, handling process events, until one of the two signals quits the loop.
        loop.exec();
        if (failed) {
            state.SkipWithError("a script failed");
            // SkipWithError does not end a range-based benchmark loop, so the function has to
            // leave it itself.
            return;
        }
    }
}

// The same tool, arguments and environment, one blocking process after another.
void updateScripts_reference(benchmark::State &state)
{
    BenchSetup &setup = BenchSetup::instance();
    if (!setup.valid()) {
        state.SkipWithError(setup.error().toStdString().c_str());
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The Firebird client takes the login from these two variables, which keeps it out of the
    // argument list.
    environment.insert(QStringLiteral("ISC_USER"), setup.user());
    environment.insert(QStringLiteral("ISC_PASSWORD"), setup.password());
    for (auto _ : state) {
        for (const ZrSqlScriptFile &script : setup.scripts()) {
            QProcess isql;
            isql.setProcessEnvironment(environment);
            // With -b isql stops at the first error and returns a non-zero exit code; without it
            // the check below could miss a failed statement. -n turns off the automatic commit of
            // DDL.
            isql.start(setup.tool(),
                       {QStringLiteral("-i"), script.fileInfo().absoluteFilePath(), QStringLiteral("-ch"),
                        QStringLiteral("UTF8"), QStringLiteral("-n"), QStringLiteral("-b"), QStringLiteral("-e"),
                        setup.database()},
                       QIODevice::ReadOnly);
            isql.waitForFinished(60000);
            // The exit code means something only after a normal exit, so the status is tested
            // first.
            if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
                state.SkipWithError("a script failed");
                return;
            }
        }
    }
}

} // namespace

// The scripts run in child processes, whose CPU time is not counted here, so only real time covers
// the work.
BENCHMARK(updateScripts_ours)->Name("UpdateTenScripts/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(updateScripts_reference)
    ->Name("UpdateTenScripts/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
