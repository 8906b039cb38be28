// The SQL performance trace as the worker thread of the threaded API writes it, against the
// fixture's loopback server.

#include "ZrSqlDatabase.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include "ZrCsvFormat.h"
#include "ZrDatabaseConnectionSettings.h"
#include "ZrParsableCsv.h"
#include "ZrTestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Splits the whole trace file into records of cells, with a semicolon between cells and double
// quotes around text. A file that cannot be opened gives an empty list, so to the caller a trace
// file that was never created looks the same as one without records.
QList<QStringList> threadedRecordsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ZrParsableCsv(QString::fromUtf8(file.readAll()), ZrCsvFormat(QLatin1Char(';'), QLatin1Char('"'))).parsed();
}

// The address as a decimal number, the form in which the tests expect object ids in the trace
// cells.
QString idText(const void *object)
{
    return QString::number(reinterpret_cast<quintptr>(object));
}

// Gives the test the statement's private half, whose address is its trace id.
class ExposedStatement : public ZrSqlStatement
{
public:
    using ZrSqlStatement::ZrSqlStatement;
    const ZrSqlStatementImpl *privateHalf() const { return m_impl; }
};

// SetUp builds the server, the database file, the connection and then the trace in that order,
// since each step uses what the previous ones made. An ASSERT that fails there ends SetUp at once
// and the test body is skipped.
class ZrSqlPerfTraceThreaded : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(ZrTest::firebirdServer(m_server, &error)) << qPrintable(error);
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("trace.fdb"));
        ASSERT_TRUE(ZrTest::createTestDatabase(path, &m_server, &error)) << qPrintable(error);
        m_database = std::make_unique<ZrSqlDatabase>(
            ZrDatabaseConnectionSettings(m_server.hostAndPort(), path, m_server.user, m_server.password,
                                         QStringLiteral("UTF8"), QString(), QString(), QString()),
            true);
        m_tracePath = m_dir.filePath(QStringLiteral("trace/sql.csv"));
        ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(m_tracePath));
    }

    // Runs after a failed SetUp too. The pointer is then still null and the reset does nothing.
    void TearDown() override { m_database.reset(); }

    // QCoreApplication keeps a reference to argc and the argv pointer, so these three members must
    // be declared before m_application and outlive it.
    int m_argc = 1;
    char m_name[16] = "tracetest";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application{m_argc, m_argv};
    ZrTest::FirebirdServer m_server;
    QTemporaryDir m_dir;
    QString m_tracePath;
    std::unique_ptr<ZrSqlDatabase> m_database;
};

} // namespace

TEST_F(ZrSqlPerfTraceThreaded, CreateImplicitStartExecuteFetchAndCommitAreTracedWithTheirObjects)
{
    // Must stay directly above the declaration of the transaction: the expected line number is the
    // one where ZR_SQL_TRACE_LOCATION is expanded.
    const int line = __LINE__ + 1;
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ExposedStatement statement(*m_database, transaction);
    const QString sql = QStringLiteral("select 1 from rdb$database");
    // The transaction was not started explicitly, so this call has to start it first. That is
    // where the start record between creation and execution comes from.
    statement.executeWaiting(sql);
    ZrSqlVariantList row;
    ASSERT_TRUE(statement.fetchRow(row));
    transaction.commitWaiting();

    const QString transactionId = idText(transaction.impl());
    QList<QStringList> records;
    // Keeps the records of this transaction only. value() gives an empty string for a short
    // record, so such a record is skipped and not read out of range.
    for (const QStringList &cells : threadedRecordsOf(m_tracePath))
        if (cells.value(7) == transactionId)
            records << cells;
    // In the order of the calls: 0 creation, 2 implicit start, 7 execution, 8 fetch, 3 commit.
    // Only 7 and 8 belong to a statement; the others must have "0" as statement id and an empty
    // SQL cell.
    struct Expected
    {
        const char *event;
        bool statement;
    } expected[] = {{"0", false}, {"2", false}, {"7", true}, {"8", true}, {"3", false}};
    // Has to stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(records.size(), int(std::size(expected)));
    for (int i = 0; i < records.size(); ++i) {
        const QStringList &cells = records[i];
        ASSERT_EQ(cells.size(), 13);
        EXPECT_EQ(cells[3], QLatin1String(expected[i].event)) << i;
        EXPECT_EQ(cells[6], idText(m_database->impl())) << i;
        EXPECT_EQ(cells[8], expected[i].statement ? idText(statement.privateHalf()) : QStringLiteral("0")) << i;
        EXPECT_EQ(cells[12], expected[i].statement ? sql : QString()) << i;
        // Every record carries the transaction's location.
        EXPECT_EQ(cells[9], QString::fromLatin1(__FILE__)) << i;
        EXPECT_EQ(cells[11], QString::number(line)) << i;
        // Only a part of the function name is compared, as its exact spelling depends on the
        // compiler.
        EXPECT_TRUE(cells[10].contains(QLatin1String("CreateImplicitStartExecuteFetch"))) << i;
        EXPECT_GE(cells[5].toDouble(), 0.0) << i;
    }
}

TEST_F(ZrSqlPerfTraceThreaded, ScopeWithoutRequesterWritesNothing)
{
    {
        // The cast gives the null pointer a type, which tells the transaction scope from the
        // statement scope below. The inner block ends both scopes before the file is read, so a
        // record written by a destructor would be noticed.
        ZrSqlTraceScope transactionScope(ZrSqlTraceEvent::TransactionStart,
                                         static_cast<const ZrSqlTransactionImpl *>(nullptr));
        ZrSqlTraceScope statementScope(ZrSqlTraceEvent::StatementExecute,
                                       static_cast<const ZrSqlStatementImpl *>(nullptr), QStringLiteral("select 1"));
    }
    traceThreadedTransactionEvent(ZrSqlTraceEvent::TransactionCommit, ZrSqlTraceEventTime(), nullptr);
    traceThreadedStatementEvent(ZrSqlTraceEvent::StatementFetch, ZrSqlTraceEventTime(), nullptr, QString());
    // The file is not filtered by transaction here, so nothing that SetUp does after switching the
    // trace on may leave a record either.
    EXPECT_TRUE(threadedRecordsOf(m_tracePath).isEmpty());
}
