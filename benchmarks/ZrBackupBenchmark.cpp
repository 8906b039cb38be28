// Backup and restore of a database of about 200 MB through ZrBackupWorker (the services manager,
// validation off) against gbak over the same services manager by hand, in the same run, over
// loopback to the server that `make bench` starts (ZR_BENCH_FIREBIRD_SERVER); skipped without one.
// The log has the time of each step: each gbak run and each report of the worker.
#include "ZrBackupWorker.h"
#include "ZrFirebirdBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

using ZrFirebirdBench::sqlLiteral;

// The two databases (Data1 of about 200 MB, a small Files) and their backups, made once per run.
class BenchSetup
{
public:
    // The local static is built on the first call, which creates the databases and backups. That
    // takes long, so the first call has to come before a measured loop; ready() sees to it.
    static BenchSetup &instance()
    {
        static BenchSetup setup;
        return setup;
    }

    // The constructor cannot return a result, so an empty error text stands for success.
    bool valid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QString file(const QString &name) const { return m_folder.filePath(name); }
    const QString &hostAndPort() const { return m_hostAndPort; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }

    // gbak through the services manager; the login in the environment.
    bool gbak(const QStringList &arguments) const
    {
        QProcess process;
        // Starts from the current environment, so that gbak keeps its usual settings and only the
        // login is added.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ISC_USER"), m_user);
        environment.insert(QStringLiteral("ISC_PASSWORD"), m_password);
        process.setProcessEnvironment(environment);
        // Progress and errors arrive as one stream, so the single read loop below takes in both.
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        // With -se the server process does the work and opens the files itself. The paths only fit
        // because the server runs on the same machine.
        process.start(m_gbak, arguments + QStringList {QStringLiteral("-se"),
                                                       m_hostAndPort + QStringLiteral(":service_mgr")});
        // The verbose output is read as it comes, as the worker reads it.
        while (process.state() != QProcess::NotRunning)
            if (process.waitForReadyRead(-1))
                process.readAll();
        process.waitForFinished(-1);
        // The time includes the start of the process. The arguments can be printed as they are,
        // since the login is not among them.
        std::fprintf(stderr, "%8.1f ms  gbak %s\n", static_cast<double>(clock.nsecsElapsed()) / 1e6,
                     qPrintable(arguments.join(QLatin1Char(' '))));
        // The exit code means something only after a normal exit, so a crash is tested for first.
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private:
    BenchSetup()
    {
        ZrFirebirdBench::ensureApplication();
        const QString isqlTool = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        m_gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
        const std::optional<ZrFirebirdBench::Server> server = ZrFirebirdBench::loopbackServer();
        // A missing tool or server is no failure of the program: the text is kept, and each
        // benchmark skips itself with it.
        if (isqlTool.isEmpty() || m_gbak.isEmpty() || !server) {
            m_error = QStringLiteral("no loopback server (ZR_BENCH_FIREBIRD_SERVER), isql-fb or gbak; make bench "
                                     "starts one");
            return;
        }
        m_user = server->user;
        m_password = server->password;
        m_hostAndPort = server->hostAndPort;
        // 25000 rows of 8000 characters give 200,000,000 characters, the 200 MB of Data1; the 10
        // rows of Files come to 80,000.
        for (const auto &[name, rows] : {std::pair(QStringLiteral("Data1.fdb"), 25000), std::pair(QStringLiteral("Files.fdb"), 10)}) {
            QString script;
            // SET TERM moves the end mark to ^, so that the semicolons inside the block do not end
            // the statement early. Each row is filled from a new UUID, so no two rows are alike.
            QTextStream(&script)
                << server->createDatabase(file(name)) << " PAGE_SIZE 16384;\n"
                << "CREATE TABLE bench_rows (id INTEGER, t VARCHAR(8000));\nCOMMIT;\n"
                << "SET TERM ^;\nEXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < " << rows
                << ") DO BEGIN INSERT INTO bench_rows VALUES (:i, LPAD('', 8000, UUID_TO_CHAR(GEN_UUID()))); "
                   "i = i + 1; END END^\nSET TERM ;^\nCOMMIT;\n";
            const QString failure = ZrFirebirdBench::runIsql(isqlTool, script);
            if (!failure.isEmpty()) {
                m_error = QStringLiteral("creating the database failed: ") + failure;
                return;
            }
        }
        // These backups are the input of the restore benchmarks, which therefore do not need a
        // backup benchmark to have run. The second is not tried when the first fails.
        if (!gbak({QStringLiteral("-b"), file(QStringLiteral("Data1.fdb")), file(QStringLiteral("Data1.fbk"))})
            || !gbak({QStringLiteral("-b"), file(QStringLiteral("Files.fdb")), file(QStringLiteral("Files.fbk"))}))
            m_error = QStringLiteral("the first backup failed");
        // The setup's writes reach the disk before the first measurement, which would pay for
        // them otherwise.
        ::sync();
    }

    // Holds the databases and all backups. It belongs to the static object, so it is removed when
    // the program ends.
    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zrbb-XXXXXX")};
    QString m_error;
    QString m_gbak;
    QString m_hostAndPort;
    QString m_user;
    QString m_password;
};

// Runs one complete backup or restore of both databases through a new worker and marks the
// benchmark as failed unless the worker ends with 0.
void runWorker(benchmark::State &state, ZrBackupMode mode, const QString &dataSource, const QString &dataDestination,
               const QString &filesSource, const QString &filesDestination)
{
    BenchSetup &setup = BenchSetup::instance();
    ZrBackupWorker worker(mode, setup.hostAndPort(), false);
    worker.setLoginData(ZrString(setup.user()), ZrString(setup.password()), ZrString(QStringLiteral("NONE")));
    worker.setValidateBackup(false);
    worker.setDataDbInformation(dataSource, dataDestination);
    worker.setFilesDbInformation(filesSource, filesDestination);
    // Stays at -1 if finished is not emitted, so a silent end counts as a failure too.
    int result = -1;
    // Each step's time in the log: the worker's reports and its end.
    QElapsedTimer clock;
    // Prints the first line of a report, cut to 100 characters, with the time since the start of
    // execute().
    const auto step = [&clock](const QString &text) {
        std::fprintf(stderr, "%8.1f ms  %s\n", static_cast<double>(clock.nsecsElapsed()) / 1e6,
                     qPrintable(text.section(QLatin1Char('\n'), 0, 0).left(100)));
    };
    QObject::connect(&worker, &ZrBackupWorker::logMessage, step);
    QObject::connect(&worker, &ZrBackupWorker::finished, [&result, &step](int value) {
        result = value;
        step(QStringLiteral("finished %1").arg(value));
    });
    // Started last, so the configuration of the worker is not part of the logged times, though it
    // is part of the measured iteration.
    clock.start();
    // The result is read straight after this call, so finished has to arrive before execute()
    // returns.
    worker.execute();
    if (result != 0)
        state.SkipWithError("the worker failed");
}

// Call this before the measured loop: the first call builds the whole setup, which would otherwise
// fall into the first iteration. On false the benchmark is already marked as skipped and only has
// to return.
bool ready(benchmark::State &state)
{
    if (!BenchSetup::instance().valid()) {
        state.SkipWithError(BenchSetup::instance().error().toStdString().c_str());
        return false;
    }
    return true;
}

void backup_ours(benchmark::State &state)
{
    if (!ready(state))
        return;
    const BenchSetup &s = BenchSetup::instance();
    // The shift by 20 divides by 1,048,576, so the label gives the real size of the file:
    // 209,715,200 bytes would read as 200 MB.
    state.SetLabel(std::to_string(QFileInfo(s.file(QStringLiteral("Data1.fdb"))).size() >> 20) + " MB");
    // Both iterations write to the same names. The prefix "ours-" keeps these files apart from the
    // "ref-" files of the gbak runs and from the setup's own backups.
    for (auto _ : state)
        runWorker(state, bmBackup, s.file(QStringLiteral("Data1.fdb")), s.file(QStringLiteral("ours-Data1.fbk")),
                  s.file(QStringLiteral("Files.fdb")), s.file(QStringLiteral("ours-Files.fbk")));
}

void backup_reference(benchmark::State &state)
{
    if (!ready(state))
        return;
    const BenchSetup &s = BenchSetup::instance();
    for (auto _ : state) {
        // One gbak run per database, one after the other, so an iteration covers the same two
        // databases as one run of the worker.
        for (const QString &name : {QStringLiteral("Data1"), QStringLiteral("Files")}) {
            // With -v gbak reports its progress, which gbak() has to read while it runs.
            if (!s.gbak({QStringLiteral("-b"), QStringLiteral("-v"), s.file(name + QStringLiteral(".fdb")),
                         s.file(QStringLiteral("ref-") + name + QStringLiteral(".fbk"))}))
                state.SkipWithError("gbak failed");
        }
    }
}

void restore_ours(benchmark::State &state)
{
    if (!ready(state))
        return;
    const BenchSetup &s = BenchSetup::instance();
    // Reads the backups from the setup rather than those of the backup benchmarks, so both restore
    // benchmarks start from identical input.
    for (auto _ : state)
        runWorker(state, bmRestore, s.file(QStringLiteral("Data1.fbk")), s.file(QStringLiteral("ours-Data1.fdb")),
                  s.file(QStringLiteral("Files.fbk")), s.file(QStringLiteral("ours-Files.fdb")));
}

void restore_reference(benchmark::State &state)
{
    if (!ready(state))
        return;
    const BenchSetup &s = BenchSetup::instance();
    for (auto _ : state) {
        for (const QString &name : {QStringLiteral("Data1"), QStringLiteral("Files")}) {
            // -rep lets the second iteration replace the database that the first one left, which
            // -c alone would refuse. The page size of 16384 is the one the setup created the
            // databases with.
            if (!s.gbak({QStringLiteral("-c"), QStringLiteral("-v"), QStringLiteral("-rep"), QStringLiteral("-p"),
                         QStringLiteral("16384"), s.file(name + QStringLiteral(".fbk")),
                         s.file(QStringLiteral("ref-") + name + QStringLiteral(".fdb"))}))
                state.SkipWithError("gbak failed");
        }
    }
}

} // namespace

// Real time is what counts, as most of the work happens in the server and not in this process,
// whose CPU time would look far too small. Two fixed iterations keep the run short; otherwise the
// library would choose the number itself.
BENCHMARK(backup_ours)->Name("Backup/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(backup_reference)->Name("Backup/reference")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(restore_ours)->Name("Restore/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(restore_reference)->Name("Restore/reference")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
