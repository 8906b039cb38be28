// Ten small update scripts through the database update page's script phase (from the caption
// that starts the updater to the one that reports its success, the page headless with its
// captions and progress wired) against isql-fb on the same ten scripts by hand, one after
// another, in the same run, over loopback to the server that `make bench` starts
// (ZR_BENCH_FIREBIRD_SERVER); skipped without one. The whole page run (clean-up, script lookup,
// scripts, statistics, certificates) is measured for information.
#include "SetupZrSettings.h"
#include "ZrBasePage.h"
#include "ZrDatabaseUpdatePage.h"
#include "ZrFirebirdBench.h"
#include "ZrInstallLog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

constexpr int kScripts = 10;

using ZrFirebirdBench::sqlLiteral;

// A program folder with "Workstation.ini", the database on the server and ten scripts that do
// not record their version, so that every run finds all of them missing again.
class BenchSetup
{
public:
    static BenchSetup &instance()
    {
        static BenchSetup setup;
        return setup;
    }

    bool valid() const { return m_valid; }
    const QString &error() const { return m_error; }
    QString programPath() const { return m_folder.filePath(QStringLiteral("program")); }
    const QStringList &scripts() const { return m_scripts; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }
    const QString &database() const { return m_database; }

private:
    BenchSetup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "ZrDatabaseUpdatePageBenchmark";
        static char *argv[] = {name, nullptr};
        // The application lives to the end of the process: the libraries' statics still use it
        // when they are destroyed at exit.
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
        // The page's service steps find no service of the product.
        qputenv("ZR_PLATFORM_ROOT", QFile::encodeName(m_folder.filePath(QStringLiteral("box"))));
        ZrPageServiceCalls calls;
        calls.startServiceWithRetries = [](const QString &, int, int) { return true; };
        calls.stopServiceWithRetries = [](const QString &, int, int) { return true; };
        calls.getServiceNames = [] { return QStringList(); };
        calls.stopServicesAndDependencies = [](const QStringList &names, qint64) { return names; };
        calls.sleep = [](int) {};
        ZrBasePage::setServiceCalls(calls);

        const std::optional<ZrFirebirdBench::Server> server = ZrFirebirdBench::loopbackServer();
        if (!QFile::exists(ZrDatabaseUpdatePage::toolPath()) || !server) {
            m_error = QStringLiteral("no loopback server (ZR_BENCH_FIREBIRD_SERVER) or no isql-fb; "
                                     "make bench starts one");
            return;
        }
        m_user = server->user;
        m_password = server->password;
        qputenv("ZR_DEFAULT_DATABASE_PASSWORD", m_password.toUtf8());

        const QString path = m_folder.filePath(QStringLiteral("Data1.fdb"));
        const QString &hostAndPort = server->hostAndPort;
        m_database = server->connectString(path);
        const QString failure = ZrFirebirdBench::runIsql(
            ZrDatabaseUpdatePage::toolPath(),
            server->createDatabase(path)
                + QStringLiteral(" DEFAULT CHARACTER SET UTF8;\n"
                                 "CREATE TABLE db_version (vermajor INTEGER, verminor INTEGER, verbuild INTEGER);\n"
                                 "CREATE TABLE bench_rows (id INTEGER, label VARCHAR(40));\n"
                                 "CREATE INDEX bench_rows_id ON bench_rows (id);\nCOMMIT;\n"));
        if (!failure.isEmpty()) {
            m_error = QStringLiteral("creating the database failed: ") + failure;
            return;
        }
        const QString updates = programPath() + QStringLiteral("/Updates");
        QDir().mkpath(updates);
        QFile ini(programPath() + QStringLiteral("/Workstation.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return;
        ini.write(QStringLiteral("[Directories]\nDocuments=%1\nFiles=%2:%3/Files.fdb\n")
                      .arg(m_database, hostAndPort, m_folder.path())
                      .toUtf8());
        ini.close();
        for (int i = 1; i <= kScripts; ++i) {
            QFile script(updates + QStringLiteral("/upd_e070400%1.sql").arg(i, 2, 10, QLatin1Char('0')));
            if (!script.open(QIODevice::WriteOnly))
                return;
            script.write(QStringLiteral("INSERT INTO bench_rows VALUES (%1, 'script %1');\nCOMMIT;\n").arg(i).toUtf8());
            m_scripts << script.fileName();
        }
        m_valid = true;
    }

    QTemporaryDir m_folder;
    bool m_valid = false;
    QString m_error;
    QString m_user;
    QString m_password;
    QString m_database;
    QStringList m_scripts;
};

// One page run; the script phase's time in scriptPhase, false when it did not succeed.
bool runPage(double &scriptPhase)
{
    BenchSetup &setup = BenchSetup::instance();
    Setup::ZrSettings settings(stUpdate);
    settings.setProgramPath(setup.programPath());
    ZrInstallLog log(QStringLiteral("bench"));
    static const QString texts[27];
    ZrDatabaseUpdatePage page(true, &settings, texts, &log, QString(), QString());
    page.retranslateUi();
    QElapsedTimer clock;
    qint64 started = -1;
    qint64 ended = -1;
    QObject::connect(&page.detailText(), &QTextEdit::textChanged, &page, [&] {
        const QString last = page.detailText().document()->lastBlock().text();
        if (last.startsWith(QLatin1String("Updating databases for")))
            started = clock.nsecsElapsed();
        else if (last.startsWith(QLatin1String("Executing successful for")))
            ended = clock.nsecsElapsed();
    });
    clock.start();
    page.showPage();
    while (page.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    scriptPhase = double(ended - started) / 1e9;
    return started >= 0 && ended > started && !settings.hasErrors();
}

void scriptPhase_ours(benchmark::State &state)
{
    BenchSetup &setup = BenchSetup::instance();
    if (!setup.valid()) {
        state.SkipWithError(setup.error().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        if (!runPage(seconds)) {
            state.SkipWithError("the page run failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// The same tool, arguments and environment, one blocking process after another.
void scriptPhase_reference(benchmark::State &state)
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
        QElapsedTimer clock;
        clock.start();
        for (const QString &script : setup.scripts()) {
            QProcess isql;
            isql.setProcessEnvironment(environment);
            isql.start(ZrDatabaseUpdatePage::toolPath(),
                       {QStringLiteral("-i"), script, QStringLiteral("-ch"), QStringLiteral("UTF8"),
                        QStringLiteral("-n"), QStringLiteral("-b"), QStringLiteral("-e"), setup.database()},
                       QIODevice::ReadOnly);
            isql.waitForFinished(60000);
            if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
                state.SkipWithError("a script failed");
                return;
            }
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

void wholePage_information(benchmark::State &state)
{
    BenchSetup &setup = BenchSetup::instance();
    if (!setup.valid()) {
        state.SkipWithError(setup.error().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        if (!runPage(seconds)) {
            state.SkipWithError("the page run failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(scriptPhase_ours)
    ->Name("DatabaseUpdateScripts/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(scriptPhase_reference)
    ->Name("DatabaseUpdateScripts/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(wholePage_information)
    ->Name("DatabaseUpdatePage/whole-run")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
