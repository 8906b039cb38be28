// fetchRow with the worker reading rows ahead against fetchRow one row per request: every
// interleaving of fetches with other requests gives the caller the same rows, ends and errors.

#include "ZrSqlDatabaseImpl.h"
#include "ZrSqlDatabaseThread.h"
#include "ZrSqlException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlReadAhead_p.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlStatementImpl.h"
#include "ZrSqlThreadedFixture.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlTransactionImpl.h"

#include "ZrCsvFormat.h"
#include "ZrParsableCsv.h"

#include <QFile>

namespace {

const int kRows = 10;

const QString kSelect = QStringLiteral("SELECT id, c_integer, c_varchar_utf8, c_timestamp FROM all_types ORDER BY id");
// Fails in the fetch of the seventh row.
const QString kFailing = QStringLiteral("SELECT id, 100 / (id - 6) FROM all_types ORDER BY id");

// Restores the process-wide setting whatever the test does.
class ReadAheadRows
{
public:
    explicit ReadAheadRows(int rows) : m_saved(ZrSqlDatabaseThread::readAheadRows())
    {
        ZrSqlDatabaseThread::setReadAheadRows(rows);
    }
    ~ReadAheadRows() { ZrSqlDatabaseThread::setReadAheadRows(m_saved); }

private:
    int m_saved;
};

QString text(const ZrSqlVariantList &row)
{
    QStringList values;
    for (const ZrSqlVariant &value : row)
        values << (value.isNull() ? QStringLiteral("null") : value.asString());
    return values.join(QLatin1Char('|'));
}

class ZrSqlReadAheadTest : public ZrSqlThreadedFixture
{
protected:
    void SetUp() override
    {
        ZrSqlThreadedFixture::SetUp();
        if (HasFatalFailure())
            return;
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                           "INSERT INTO all_types (id, c_integer, c_varchar_utf8, c_timestamp) VALUES "
                           "(:i, :i * 2, 'row ' || :i, DATEADD(:i DAY TO TIMESTAMP '2024-02-28 23:59:59')); "
                           "i = i + 1; END END")
                .arg(kRows));
    }

    // Runs the operations, one letter each, on a statement of sql in a read transaction and
    // writes down what the caller sees.
    //   F fetchRow          V getValues          X execute again
    //   C commit            R rollback           K commit retaining      S start
    //   O another statement of the same transaction fetches its first row
    //   A asynchronous fetch of the same statement, stopped at its second row
    //   D the connection closes
    //   queued, without waiting: E execute again, c commit, k commit retaining
    QStringList transcript(const QString &sql, const QString &operations)
    {
        QStringList seen;
        std::unique_ptr<ZrSqlDatabase> database = connection();
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatementAsync statement(*database, transaction);
        statement.executeWaiting(sql);
        ZrSqlVariantList row{ZrSqlVariant(QStringLiteral("stale"))};
        for (const QChar operation : operations) {
            const QString name(operation);
            try {
                switch (operation.toLatin1()) {
                case 'F': seen << name + (statement.fetchRow(row) ? text(row) : QStringLiteral("end:") + text(row)); break;
                case 'V': {
                    ZrSqlVariantList values;
                    statement.getValues(values);
                    seen << name + text(values);
                    break;
                }
                case 'X': statement.executeWaiting(); seen << name; break;
                case 'C': transaction.commitWaiting(); seen << name; break;
                case 'R': transaction.rollBackWaiting(); seen << name; break;
                case 'K': transaction.commitRetainingWaiting(); seen << name; break;
                case 'S': transaction.startWaiting(); seen << name; break;
                case 'O': {
                    ZrSqlStatement other(*database, transaction, QStringLiteral("SELECT COUNT(*) FROM all_types"));
                    other.executeWaiting();
                    ZrSqlVariantList count;
                    other.fetchRow(count);
                    seen << name + text(count);
                    break;
                }
                case 'A': seen << name + asynchronousFetch(statement).join(QLatin1Char(',')); break;
                case 'D': database->closeWaiting(); seen << name; break;
                case 'E': statement.execute(); seen << name; break;
                case 'c': transaction.commit(); seen << name; break;
                case 'k': transaction.commitRetaining(); seen << name; break;
                default: ADD_FAILURE() << "unknown operation " << operation.toLatin1();
                }
            } catch (const ZrSqlException &e) {
                seen << name + QStringLiteral("!") + QString::fromUtf8(e.what()) + QStringLiteral(" row:") + text(row);
            }
        }
        return seen;
    }

    QStringList asynchronousFetch(ZrSqlStatementAsync &statement)
    {
        QStringList seen;
        bool finished = false;
        const QMetaObject::Connection rows =
            QObject::connect(&statement, &ZrSqlStatementAsync::fetched, [&](const ZrSqlRow &fetched) {
                seen << text(fetched);
                if (seen.size() == 2)
                    statement.stopFetching(true);
            });
        const QMetaObject::Connection errors = QObject::connect(
            &statement, &ZrSqlStatementAsync::error, [&](const QString &error) { seen << QStringLiteral("!") + error; });
        const QMetaObject::Connection end =
            QObject::connect(&statement, &ZrSqlStatementAsync::fetchFinished, [&] { finished = true; });
        statement.fetch();
        EXPECT_TRUE(waitFor([&] { return finished; }));
        // The error notification of a failed fetch is queued behind the end.
        QCoreApplication::processEvents();
        QObject::disconnect(rows);
        QObject::disconnect(errors);
        QObject::disconnect(end);
        return seen;
    }
};

TEST_F(ZrSqlReadAheadTest, EveryInterleavingGivesTheRowsEndsAndErrorsOfRowByRowFetching)
{
    const QString all = QStringLiteral("FFFFFFFFFF");
    const struct {
        const char *name;
        QString sql;
        QString operations;
    } cases[] = {
        {"every row, the end, past the end", kSelect, all + QStringLiteral("FFF")},
        {"commit after the first row", kSelect, QStringLiteral("FCFF")},
        {"commit after the last row, before the end", kSelect, all + QStringLiteral("CFV")},
        {"commit after the end", kSelect, all + QStringLiteral("FCF")},
        {"rollback, start again, fetch", kSelect, QStringLiteral("FFRSFV")},
        {"commit retaining keeps the cursor", kSelect, QStringLiteral("FFK") + all},
        {"values of the current row", kSelect, QStringLiteral("VFVFFFVCVF")},
        {"values after the end", kSelect, all + QStringLiteral("FV")},
        {"executed again half way", kSelect, QStringLiteral("FFFX") + all + QStringLiteral("F")},
        {"another statement of the transaction", kSelect, QStringLiteral("FOFFOF")},
        {"asynchronous fetch after fetchRow", kSelect, QStringLiteral("FFFAFFAF")},
        {"asynchronous fetch to the end", kSelect, QStringLiteral("FFFFFFFFAAF")},
        {"closed connection", kSelect, QStringLiteral("FFDFV")},
        {"queued execution", kSelect, QStringLiteral("FFEFFF")},
        {"queued commit", kSelect, QStringLiteral("FFcFF")},
        {"queued commit after the last row", kSelect, all + QStringLiteral("cFV")},
        {"queued commit retaining", kSelect, QStringLiteral("FFk") + all},
        {"no rows", QStringLiteral("SELECT id FROM all_types WHERE id < 0"), QStringLiteral("FFCF")},
        {"one row, commit, fetch", QStringLiteral("SELECT COUNT(*) FROM all_types"), QStringLiteral("FCF")},
        {"one row, rollback, fetch", QStringLiteral("SELECT COUNT(*) FROM all_types"), QStringLiteral("FRVF")},
        {"failing row reached", kFailing, all + QStringLiteral("FV")},
        {"commit before the failing row", kFailing, QStringLiteral("FFFCFF")},
        {"values before the failing row", kFailing, QStringLiteral("FFFFFFVFV")},
        {"asynchronous fetch into the failing row", kFailing, QStringLiteral("FFFFAAF")},
        {"procedure row", QStringLiteral("EXECUTE PROCEDURE test_sum(2, 3)"), QStringLiteral("FFVCF")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        {
            ReadAheadRows rowByRow(0);
            expected = transcript(c.sql, c.operations);
        }
        ASSERT_EQ(expected.size(), c.operations.size());
        // Batches that run out before, at and after the interesting rows.
        for (int rows : {1, 2, 3, 256}) {
            SCOPED_TRACE(rows);
            ReadAheadRows readAhead(rows);
            EXPECT_EQ(transcript(c.sql, c.operations), expected);
        }
    }
}

// The equivalence above would also hold if nothing were read ahead: the worker has to fill the
// batch on its own after the first fetch, for read transactions only.
TEST_F(ZrSqlReadAheadTest, WorkerReadsAheadOnlyForASelectOfAReadTransaction)
{
    if (ZrSqlPerfTrace::GetEnabled())
        GTEST_SKIP() << "the trace of this process is on, which fetches row by row";
    ReadAheadRows readAhead(4);
    std::unique_ptr<ZrSqlDatabase> database = connection();
    const struct {
        const char *name;
        ZrSqlTransactionMode mode;
        QString sql;
        size_t expected;
    } cases[] = {
        {"read transaction", ZrSqlReadTransaction, kSelect, 4},
        {"write transaction", ZrSqlWriteTransaction, kSelect, 0},
        {"select for update", ZrSqlReadTransaction, kSelect + QStringLiteral(" FOR UPDATE"), 0},
        {"blob column", ZrSqlReadTransaction,
         QStringLiteral("SELECT id, c_blob_text FROM all_types ORDER BY id"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, c.mode);
        ZrSqlStatementImpl statement(nullptr, database->impl(), transaction.impl());
        statement.executeWaiting(c.sql);
        ZrSqlVariantList row;
        ASSERT_TRUE(statement.fetchRow(row));
        // A blocking request queued behind the worker's first fetch step.
        statement.isPrepared();
        ZrSqlReadAhead &state = *statement.readAhead();
        QMutexLocker lock(&state.mutex);
        EXPECT_EQ(state.rows.size(), c.expected);
        lock.unlock();
        int taken = 1;
        while (statement.fetchRow(row))
            ++taken;
        EXPECT_EQ(taken, kRows);
        transaction.rollBackWaiting();
    }
}

// The trace shows every fetch where the caller made it, so with the trace on nothing is read
// ahead: two fetchRow calls between the execution and the commit give two fetch records.
TEST_F(ZrSqlReadAheadTest, WithTheTraceOnEveryFetchIsTracedWhereTheCallerMadeIt)
{
    const QString path = m_folder.filePath(QStringLiteral("trace.csv"));
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(path));
    std::unique_ptr<ZrSqlDatabase> database = connection();
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*database, transaction);
    statement.executeWaiting(kSelect);
    ZrSqlVariantList row;
    ASSERT_TRUE(statement.fetchRow(row));
    ASSERT_TRUE(statement.fetchRow(row));
    transaction.commitWaiting();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString transactionId = QString::number(reinterpret_cast<quintptr>(transaction.impl()));
    QStringList events;
    for (const QStringList &cells :
         ZrParsableCsv(QString::fromUtf8(file.readAll()), ZrCsvFormat(QLatin1Char(';'), QLatin1Char('"'))).parsed())
        if (cells.value(7) == transactionId)
            events << cells.value(3);
    EXPECT_EQ(events, QStringList({"0", "2", "7", "8", "8", "3"}));
}

} // namespace
