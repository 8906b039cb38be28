// The upgrade's conversion of one database (restore of its backup into a new file, the query
// check, owner and mode, the rename over the database) against a plain `gbak -c -v` of the same
// .fbk into a fresh file, both embedded on one completed Firebird folder, in the same run.
#include "ZrDatabaseConversion.h"
#include "ZrFirebirdFolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <string>

namespace {

const QString s_password = QStringLiteral("bench");

// Builds an SQL string literal by doubling the quotes inside the text, so a path with it's in it
// becomes 'it''s'. The text is taken by value because replace() changes it in place.
QString sqlLiteral(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''"))
        + QLatin1Char('\'');
}

// The Firebird folder, a database of about 200 MB (the size the backup benchmark uses) and its
// backup, made once per run.
class BenchSetup
{
public:
    // The object is made on the first call, which comes from ready() ahead of the timed loop, so
    // building the database is not measured. Both benchmarks then share the same folder, database
    // and backup.
    static BenchSetup &instance()
    {
        static BenchSetup setup;
        return setup;
    }

    // An empty m_error is the one sign that the setup went through, so each failing step of the
    // constructor must set it.
    bool valid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString folder() const { return file(QStringLiteral("Firebird_3_0")); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tools find their configuration, lock files, user and password through these
        // variables, so they work on the bench folder and no command line carries the password.
        environment.insert(QStringLiteral("FIREBIRD"), folder());
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), folder() + QStringLiteral("/lock"));
        environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        environment.insert(QStringLiteral("ISC_PASSWORD"), s_password);
        return environment;
    }

    // Runs the tool embedded, reading its output as it comes; true when it ended with 0.
    bool run(const QString &program, const QStringList &arguments,
             const QByteArray &input = QByteArray()) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        // Error output is merged in, so that a tool's complaint ends up in m_lastOutput.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForStarted(-1))
            return false;
        process.write(input);
        // End of input makes isql finish after the script; with the channel left open it would
        // wait for more statements.
        process.closeWriteChannel();
        while (process.state() != QProcess::NotRunning)
            if (process.waitForReadyRead(-1))
                m_lastOutput = process.readAll();
        process.waitForFinished(-1);
        // Picks up what arrived between the last read and the end of the process.
        m_lastOutput += process.readAll();
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private:
    BenchSetup()
    {
        // QCoreApplication keeps references to argc and argv for its whole life, so they must be
        // static.
        static int argc = 1;
        static char name[] = "ZrUpgradeConversionBenchmark";
        static char *argv[] = {name, nullptr};
        // The application lives to the end of the process: the libraries' statics still use it
        // when they are destroyed at exit.
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        if (ZrFirebirdFolder::serverFilesFolder().isEmpty()
            || !QFileInfo::exists(QStringLiteral("/usr/bin/gbak"))) {
            m_error = QStringLiteral("Debian's Firebird server and gbak are not installed");
            return;
        }
        QDir().mkpath(folder());
        QFile conf(folder() + QStringLiteral("/firebird.conf"));
        if (!conf.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write firebird.conf");
            return;
        }
        conf.write(QStringLiteral("ServerMode = Super\nDatabaseAccess = Full\nUdfAccess = None\n"
                                  "SecurityDatabase = %1/security3.fdb\n")
                       .arg(folder())
                       .toLocal8Bit());
        conf.close();
        m_error = ZrFirebirdFolder::completeFirebirdFolder(folder(), s_password);
        if (!m_error.isEmpty())
            return;
        QString script;
        // 80,000 rows of 2,000 characters give 160 million bytes of text. LPAD fills each row by
        // repeating a new UUID of 36 characters, 55 times and 20 characters more. The block
        // contains semicolons, so SET TERM changes the statement terminator around it.
        QTextStream(&script)
            << "CREATE DATABASE " << sqlLiteral(file(QStringLiteral("Data1.fdb")))
            << " USER 'SYSDBA' PAGE_SIZE 16384;\n"
            << "CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, t VARCHAR(2000));\nCOMMIT;\n"
            << "SET TERM ^;\nEXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 80000) DO "
               "BEGIN "
               "INSERT INTO bench_rows VALUES (:i, LPAD('', 2000, UUID_TO_CHAR(GEN_UUID()))); "
               "i = i + 1; END END^\nSET TERM ;^\nCOMMIT;\n";
        // With -b isql stops at the first error and returns a failure code. The backup starts only
        // after the script succeeded, so m_lastOutput belongs to the tool that failed.
        if (!run(QStringLiteral("/usr/bin/isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b")},
                 script.toUtf8())
            || !run(QStringLiteral("/usr/bin/gbak"),
                    {QStringLiteral("-b"), file(QStringLiteral("Data1.fdb")),
                     file(QStringLiteral("Data1.fbk"))}))
            m_error = QStringLiteral("making the database failed: ")
                + QString::fromLocal8Bit(m_lastOutput);
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/zrucb-XXXXXX")};
    QString m_error;
    // Mutable because run() is const: the benchmarks hold the setup by const reference.
    mutable QByteArray m_lastOutput;
};

bool ready(benchmark::State &state)
{
    if (!BenchSetup::instance().valid()) {
        state.SkipWithError(BenchSetup::instance().error().toStdString().c_str());
        return false;
    }
    return true;
}

void conversion_ours(benchmark::State &state)
{
    if (!ready(state))
        return;
    const BenchSetup &s = BenchSetup::instance();
    // Shifting by 20 turns bytes into MiB.
    state.SetLabel(std::to_string(QFileInfo(s.file(QStringLiteral("Data1.fdb"))).size() >> 20)
                   + " MB");
    for (auto _ : state) {
        const QString error = ZrDatabaseConversion::convertDatabase(
            s.file(QStringLiteral("Data1.fbk")), s.file(QStringLiteral("Data1.fdb")), s.folder(),
            QStringLiteral("SYSDBA"), s_password,
            [](const QString &line) { benchmark::DoNotOptimize(line.size()); });
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
    }
}

void conversion_reference(benchmark::State &state)
{
    if (!ready(state))
        return;
    const BenchSetup &s = BenchSetup::instance();
    const QString target = s.file(QStringLiteral("ref-Data1.fdb"));
    for (auto _ : state) {
        // gbak -c refuses to create over an existing file, so the last pass's result goes first,
        // outside the timing.
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        if (!s.run(QStringLiteral("/usr/bin/gbak"),
                   {QStringLiteral("-c"), QStringLiteral("-v"), s.file(QStringLiteral("Data1.fbk")),
                    target}))
            state.SkipWithError("gbak failed");
    }
}

} // namespace

// The number of passes is fixed because each one restores the whole database.
BENCHMARK(conversion_ours)
    ->Name("UpgradeConversion/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// gbak runs as a child whose CPU time is not counted here, so the wall clock is used.
BENCHMARK(conversion_reference)
    ->Name("UpgradeConversion/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
