// Loading a 5,000-line material file (number, text, price with "€", unit) into an empty catalogue
// over the loopback server: the material import (its pass with the fixed column names,
// ZrCsvImport and the filters) against a plain parse (QFile::readLine, split at ";") with gen_id
// and two INSERTs per line on one transaction. The reference prints the ratio ours/reference.
// Needs ZR_BENCH_FIREBIRD_SERVER, the folder of a server started by test-firebird-server.sh (as
// `make bench` does); without it the benchmarks are skipped.
#include "ZrCsvImportMaterialThread.h"
#include "ZrMoneyHelpers.h"
#include "ZrProductDatabaseBench.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

using namespace ZrFirebirdBench;

namespace {

// ZR_BENCH_CSV_LINES sets a smaller file for slow (debug, sanitizer) builds.
const int kLines = qEnvironmentVariableIntValue("ZR_BENCH_CSV_LINES") > 0
                       ? qEnvironmentVariableIntValue("ZR_BENCH_CSV_LINES")
                       : 5000;
// Id of the catalogue row that Setup inserts; the import settings and the reference's material
// rows both refer to it.
constexpr int kCatalogList = 5;

// Mean seconds per import, written by BM_MaterialImport and read by BM_PlainInserts. It stays 0
// when the import was skipped or failed, and then no ratio is printed.
double s_oursSeconds = 0;

// The database, its connection and the CSV file that both benchmarks share. It is built on the
// first call of instance() and torn down at process exit.
class Setup
{
public:
    static Setup &instance()
    {
        static Setup setup;
        return setup;
    }

    bool ready() const { return m_ready; }
    QString file() const { return m_folder.filePath(QStringLiteral("material.csv")); }

    // The body runs before the members are destroyed, so the connection is closed before m_folder
    // removes the database file.
    ~Setup()
    {
        if (m_ready)
            disconnectData();
    }

    // An empty catalogue again.
    static void clear()
    {
        // Needs the connection made by the constructor, so call it only once ready() is true. The
        // id generators are not reset: ids go on rising from run to run.
        ZrSqlDatabase &database = *GetDatabaseData();
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(database, transaction);
        // Prices go first because they refer to materials through id_material. Both deletes share
        // one transaction, so the catalogue is emptied as a whole or not at all.
        statement.executeWaiting(QStringLiteral("delete from md_matprice"));
        statement.executeWaiting(QStringLiteral("delete from md_material"));
        transaction.commitWaiting();
    }

private:
    // Every early return leaves m_ready false, which makes both benchmarks skip instead of
    // measuring a half-built setup.
    Setup()
    {
        // The currency row with id 1 is the one that the import settings and the reference's price
        // insert name.
        const std::optional<ProductDatabase> database = createProductDatabase(
            m_folder, QStringLiteral("csv.fdb"),
            // A catalogue indexed as the import looks lines up: by number, prices by material.
            QStringLiteral("CREATE INDEX bench_material_number ON md_material (number);\n"
                           "CREATE INDEX bench_matprice_material ON md_matprice (id_material);\n"
                           "INSERT INTO md_cataloglist (id, name) VALUES (%1, 'Bench');\n"
                           "INSERT INTO sys_currency (id, currency, isactive) VALUES (1, 'EUR', 'T');\n")
                .arg(kCatalogList));
        if (!database || !connectAsData(*database))
            return;
        QFile csv(file());
        if (!csv.open(QIODevice::WriteOnly))
            return;
        // The import finds its columns by these names; the reference drops the line unread. It
        // does not count towards kLines.
        csv.write("Nummer;Kurztext 1;Preis EK;Einheit\r\n");
        for (int i = 1; i <= kLines; ++i)
            csv.write(QStringLiteral("N%1;Article %1;%2 \u20ac;Stk\r\n")
                          .arg(i)
                          .arg(QString::number(i * 0.5, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')))
                          .toUtf8());
        m_ready = true;
    }

    QTemporaryDir m_folder {QStringLiteral("/tmp/zr-bench-csv-XXXXXX")};
    // Set last, once the database, the connection and the file are all there; it also decides
    // whether the destructor disconnects.
    bool m_ready = false;
};

void BM_MaterialImport(benchmark::State &state)
{
    Setup &setup = Setup::instance();
    if (!readyOrSkipped(setup.ready(), state))
        return;
    ZrCsvImportMaterialSettings settings;
    settings.fileName = setup.file();
    settings.charset = QStringLiteral("UTF-8");
    settings.catalogListId = kCatalogList;
    settings.currencyId = 1;
    settings.database = GetDatabaseData();
    double seconds = 0;
    for (auto _ : state) {
        // Emptying the tables is kept out of both clocks: the benchmark's is paused and the timer
        // below starts only afterwards.
        state.PauseTiming();
        Setup::clear();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        ZrCsvImportMaterialThread thread;
        QString failure;
        // A direct connection runs the lambda in the emitting thread. A queued one would need this
        // thread's event loop, which does not run during wait(). failure is read only after wait()
        // has returned.
        QObject::connect(
            &thread, &ZrCsvImportMaterialThread::error, &thread,
            [&failure](const QString &message) { failure = message; }, Qt::DirectConnection);
        thread.exec(settings);
        thread.wait();
        seconds += timer.nsecsElapsed() / 1e9;
        // A short count fails the run even without an error message, so a partial import never
        // enters the ratio.
        if (!failure.isEmpty() || thread.parsedLines() != kLines) {
            state.SkipWithError(failure.isEmpty() ? "not every line was read" : failure.toUtf8().constData());
            return;
        }
    }
    s_oursSeconds = seconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The reference's pass over the file; -1 when the file cannot be read.
int plainInserts(ZrSqlDatabase &database, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Skips the header line.
    file.readLine();
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    ZrSqlStatement material(database, transaction);
    // Prepared once and executed for each line, so the server parses each INSERT a single time per
    // run.
    material.prepareWaiting(QStringLiteral(
        "insert into md_material (id, number, shorttext1, vkunit, id_cataloglist) values (?, ?, ?, ?, ?)"));
    ZrSqlStatement price(database, transaction);
    price.prepareWaiting(QStringLiteral(
        "insert into md_matprice (id, id_material, id_pricetype, price, id_currency) values (?, ?, 101, ?, 1)"));
    int lines = 0;
    while (!file.atEnd()) {
        // trimmed() takes off the "\r\n", which would otherwise stay on the unit, the last field.
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(';'));
        // A blank line splits into one empty field and is passed over. It is not counted either,
        // so missing data shows up as a wrong total in the caller.
        if (fields.size() < 4)
            continue;
        // The id is fetched before the insert because the price row below needs it as id_material.
        const int id = database.genId(QStringLiteral("md_material_gen"), 1);
        material.executeWaiting(ZrSqlVariantList {ZrSqlVariant(id), ZrSqlVariant(fields.at(0)),
                                                  ZrSqlVariant(fields.at(1)), ZrSqlVariant(fields.at(3)),
                                                  ZrSqlVariant(kCatalogList)});
        price.executeWaiting(ZrSqlVariantList {ZrSqlVariant(database.genId(QStringLiteral("md_matprice_gen"), 1)),
                                               ZrSqlVariant(id),
                                               ZrSqlVariant(ParseMoney(fields.at(2), QLatin1Char(',')).first)});
        ++lines;
    }
    // One commit covers all lines. It runs inside the timed thread, so its cost belongs to the
    // reference's time.
    transaction.commitWaiting();
    return lines;
}

// In a thread of its own without an event loop, as the import runs.
void BM_PlainInserts(benchmark::State &state)
{
    Setup &setup = Setup::instance();
    if (!readyOrSkipped(setup.ready(), state))
        return;
    ZrSqlDatabase &database = *GetDatabaseData();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Setup::clear();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        int lines = 0;
        // QThread::create returns an unstarted thread that the caller owns. The lambda writes
        // lines by reference, which works because wait() returns before lines is read or goes out
        // of scope.
        std::unique_ptr<QThread> thread(
            QThread::create([&] { lines = plainInserts(database, setup.file()); }));
        thread->start();
        thread->wait();
        seconds += timer.nsecsElapsed() / 1e9;
        // -1 stands for an unreadable file; any other mismatch means that lines were passed over.
        if (lines != kLines) {
            state.SkipWithError(lines < 0 ? "the file cannot be read" : "not every line was inserted");
            return;
        }
    }
    const double reference = seconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kLines);
    // Ours divided by reference: 3 s against 2 s gives 1.50, so smaller is better for ours.
    if (s_oursSeconds > 0 && reference > 0) {
        state.counters["ratio"] = s_oursSeconds / reference;
        std::printf("CsvMaterialImport: ours %.2f s, reference %.2f s, ratio %.2f (goal <= 2)\n", s_oursSeconds,
                    reference, s_oursSeconds / reference);
    }
}

} // namespace

// Must be registered before the reference, which reads s_oursSeconds. Real time is used because
// the work happens in another thread and in the server, where this thread's CPU time would miss
// it.
BENCHMARK(BM_MaterialImport)->Name("CsvMaterialImport/ours")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainInserts)->Name("CsvMaterialImport/reference")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
