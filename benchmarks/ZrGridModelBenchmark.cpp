// Reading and sorting the cells of a grid over the loopback server: data() (display role) of
// every cell of a table grid model over an SQL grid buffer holding 100,000 rows of 8 columns
// (integers, texts, doubles), every row read from the server before timing, against a
// QStandardItemModel holding the same cells; the same for a timestamp column alone (the grid
// builds each local QDateTime at the cell's first read, the reference when it is filled); and
// sorting the rows by a text column through a QSortFilterProxyModel over each model. Goals
// (Release): reading at most 2 times, sorting at most 1.5 times the reference. Needs ZR_BENCH_FIREBIRD_SERVER,
// the folder of a server started by test-firebird-server.sh (as `make bench` does); without it
// the benchmarks are skipped. ZR_BENCH_GRID_ROWS sets fewer rows for slow (debug, sanitizer)
// builds.
#include "ZrFirebirdBench.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrSqlConnections.h"
#include "ZrSqlGridBuffer.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"
#include "ZrTableGridModel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <memory>

using namespace ZrFirebirdBench;

namespace {

using ZrFirebirdBench::sqlLiteral;

const int kGridRows = qEnvironmentVariableIntValue("ZR_BENCH_GRID_ROWS") > 0
                          ? qEnvironmentVariableIntValue("ZR_BENCH_GRID_ROWS")
                          : 100000;
constexpr int kCells = 8;
constexpr int kTextColumn = 3;

const char *const kNoServer = "no loopback server (ZR_BENCH_FIREBIRD_SERVER); make bench starts one";

// One grid over the rows and a plain model holding the same cells. The model goes before the
// buffer, the buffer before its statements.
struct Grid
{
    std::unique_ptr<ZrSqlTransaction> transaction;
    std::unique_ptr<ZrSqlStatementAsync> data;
    std::unique_ptr<ZrSqlStatementAsync> fetch;
    std::shared_ptr<ZrSqlGridBuffer> buffer;
    std::unique_ptr<ZrTableGridModel> model;
    std::unique_ptr<QStandardItemModel> reference;

    void reset()
    {
        reference.reset();
        model.reset();
        buffer.reset();
        fetch.reset();
        data.reset();
        transaction.reset();
    }

    // Fetches the ids, reads every row and copies the cells: false when a step failed.
    bool make(const QString &dataSql, int columns)
    {
        ZrSqlDatabase &database = *GetDatabaseData();
        transaction = std::make_unique<ZrSqlTransaction>(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        data = std::make_unique<ZrSqlStatementAsync>(database, *transaction);
        fetch = std::make_unique<ZrSqlStatementAsync>(database, *transaction);
        buffer = ZrSqlGridBuffer::Create();
        buffer->setMaxRows(-1);
        model = std::make_unique<ZrTableGridModel>(buffer);
        buffer->setStatements(*data, *fetch, nullptr, nullptr, nullptr);
        data->prepareWaiting(dataSql);

        bool finished = false;
        QObject context;
        QObject::connect(buffer.get(), &ZrSqlGridBuffer::fetchFinished, &context, [&finished] { finished = true; });
        fetch->execute(QStringLiteral("select id from bench_rows where id <= %1 order by id").arg(kGridRows), true);
        const QDeadlineTimer deadline(600000);
        while ((!finished || model->rowCount() < kGridRows) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (model->rowCount() != kGridRows || model->columnCount() != columns)
            return false;
        for (int row = 0; row < kGridRows; ++row)
            buffer->rowAt(row, nullptr, true);

        QAbstractItemModel &source = *model;
        reference = std::make_unique<QStandardItemModel>(kGridRows, columns);
        for (int row = 0; row < kGridRows; ++row) {
            for (int column = 0; column < columns; ++column) {
                auto *item = new QStandardItem;
                item->setData(source.index(row, column).data(), Qt::DisplayRole);
                reference->setItem(row, column, item);
            }
        }
        return source.index(kGridRows - 1, columns - 1).data().isValid();
    }
};

class Setup
{
public:
    static Setup &instance()
    {
        static Setup setup;
        return setup;
    }

    bool ready() const { return m_ready; }
    Grid &cells() { return m_cells; }
    Grid &times() { return m_times; }

    ~Setup()
    {
        m_cells.reset();
        m_times.reset();
        if (m_connected) {
            DisconnectDatabaseData();
            ZrSqlDatabase::ShutdownPooledConnections();
            ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);
        }
    }

private:
    Setup()
    {
        const std::optional<Server> server = loopbackServer();
        if (!server)
            return;
        ensureApplication();
        const QString path = m_folder.filePath(QStringLiteral("grid.fdb"));
        const QString script = server->createDatabase(path)
            + QStringLiteral(" DEFAULT CHARACTER SET UTF8;\nINPUT %1;\n"
                             "CREATE TABLE bench_rows (id INTEGER NOT NULL PRIMARY KEY, amount INTEGER, quantity INTEGER,\n"
                             "  name VARCHAR(40), city VARCHAR(40), remark VARCHAR(80), price DOUBLE PRECISION,\n"
                             "  weight DOUBLE PRECISION, changed TIMESTAMP);\n"
                             "COMMIT;\n"
                             "SET TERM ^ ;\n"
                             "EXECUTE BLOCK AS\n"
                             "DECLARE VARIABLE i INTEGER = 1;\n"
                             "BEGIN\n"
                             "  WHILE (i <= %2) DO BEGIN\n"
                             "    INSERT INTO bench_rows VALUES (:i, mod(:i * 7919, 100003), :i / 3,\n"
                             "      'name ' || mod(:i * 7919, %2), 'city ' || mod(:i, 97), 'remark of row ' || :i,\n"
                             "      :i * 0.25, :i / 7.0, DATEADD(:i SECOND TO TIMESTAMP '2026-01-01 08:00:00'));\n"
                             "    i = i + 1;\n"
                             "  END\n"
                             "END^\n"
                             "SET TERM ; ^\n"
                             "COMMIT;\n")
                  .arg(sqlLiteral(QString::fromUtf8(ZR_PRODUCT_SCHEMA)))
                  .arg(kGridRows);
        if (!runIsql(QStringLiteral(ZR_ISQL), script).isEmpty())
            return;
        int sessionId = 0;
        QString error;
        const ZrDatabaseConnectionSettings settings(server->hostAndPort, path, server->user, server->password,
                                                    QStringLiteral("UTF8"), QString(), QString(), QString());
        if (!ConnectDatabaseData(sessionId, 1, settings, error))
            return;
        m_connected = true;
        m_ready = m_cells.make(QStringLiteral("select id, amount, quantity, name, city, remark, price, weight "
                                              "from bench_rows where id = ?"),
                               kCells)
            && m_times.make(QStringLiteral("select changed from bench_rows where id = ?"), 1);
    }

    QTemporaryDir m_folder {QStringLiteral("/tmp/zr-bench-grid-XXXXXX")};
    bool m_connected = false;
    bool m_ready = false;
    Grid m_cells;
    Grid m_times;
};

// Every cell of the model once per iteration.
void readCells(benchmark::State &state, QAbstractItemModel &model)
{
    const int columns = model.columnCount();
    for (auto _ : state) {
        for (int row = 0; row < kGridRows; ++row) {
            for (int column = 0; column < columns; ++column) {
                QVariant value = model.index(row, column).data();
                benchmark::DoNotOptimize(value);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kGridRows * columns);
}

QAbstractItemModel *gridModel(benchmark::State &state, Grid &(Setup::*grid)(), bool ours)
{
    Setup &setup = Setup::instance();
    if (!setup.ready()) {
        state.SkipWithError(kNoServer);
        return nullptr;
    }
    Grid &chosen = (setup.*grid)();
    return ours ? static_cast<QAbstractItemModel *>(chosen.model.get()) : chosen.reference.get();
}

void BM_Cells(benchmark::State &state, bool ours)
{
    if (QAbstractItemModel *model = gridModel(state, &Setup::cells, ours))
        readCells(state, *model);
}

void BM_Timestamps(benchmark::State &state, bool ours)
{
    if (QAbstractItemModel *model = gridModel(state, &Setup::times, ours))
        readCells(state, *model);
}

// Each iteration sorts the source order by the text column; going back to it is not timed.
void BM_Sort(benchmark::State &state, bool ours)
{
    QAbstractItemModel *model = gridModel(state, &Setup::cells, ours);
    if (!model)
        return;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model);
    for (auto _ : state) {
        state.PauseTiming();
        proxy.sort(-1);
        state.ResumeTiming();
        proxy.sort(kTextColumn, Qt::AscendingOrder);
    }
    const QString first = proxy.index(0, kTextColumn).data().toString();
    const QString last = proxy.index(kGridRows - 1, kTextColumn).data().toString();
    if (!(first < last))
        state.SkipWithError("the rows were not sorted");
    state.SetItemsProcessed(state.iterations() * kGridRows);
}

} // namespace

BENCHMARK_CAPTURE(BM_Cells, ours, true)->Name("GridModelData/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cells, reference, false)->Name("GridModelData/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Timestamps, ours, true)->Name("GridModelTimestamps/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Timestamps, reference, false)
    ->Name("GridModelTimestamps/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, ours, true)->Name("GridModelSort/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, reference, false)->Name("GridModelSort/reference")->Unit(benchmark::kMillisecond);
