/*
 * Builds a test database and the statements a grid buffer reads through, for tests that put a
 * model over that buffer. A script fills the tables, then one read transaction and five statements
 * are made on the data connection. The derived fixture adds the buffer, which a test binds for
 * flat rows or for a tree before it fetches. Fetching is asynchronous, so the helper starts the id
 * query and waits until the buffer reports the end. Teardown goes backwards, from the model over
 * the buffer and the statements to the transaction they were made on.
 */
#pragma once

#include "ZrBaseTestSupport.h"

#include "ZrSqlConnections.h"
#include "ZrSqlGridBuffer.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

namespace ZrGridModelTesting {

// grid_rows: ids 1 to 250 ('row 1' ...; secs = id * 5400, unit 'H', color 0), row 2 with 0 seconds.
// person/firm: one joined pair. tree_rows: 1 { 2 { 3 }, 4, 5 }, 6, 7 { 8 }.
const char s_fixture[] =
    "CREATE TABLE grid_rows (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40), secs INTEGER, unit VARCHAR(4),\n"
    "  color INTEGER);\n"
    "CREATE TABLE firm (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40));\n"
    "CREATE TABLE person (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40), firm_id INTEGER);\n"
    "CREATE TABLE tree_rows (id INTEGER NOT NULL PRIMARY KEY, id_parent INTEGER, name VARCHAR(40));\n"
    "COMMIT;\n"
    "SET TERM ^ ;\n"
    "EXECUTE BLOCK AS\n"
    "DECLARE VARIABLE i INTEGER = 1;\n"
    "BEGIN\n"
    "  WHILE (i <= 250) DO BEGIN\n"
    "    INSERT INTO grid_rows VALUES (:i, 'row ' || :i, :i * 5400, 'H', 0);\n"
    "    i = i + 1;\n"
    "  END\n"
    "END^\n"
    "SET TERM ; ^\n"
    "UPDATE grid_rows SET secs = 0 WHERE id = 2;\n"
    "INSERT INTO firm VALUES (10, 'Firm');\n"
    "INSERT INTO person VALUES (20, 'Person', 10);\n"
    "INSERT INTO tree_rows VALUES (1, NULL, 'a');\nINSERT INTO tree_rows VALUES (2, 1, 'b');\n"
    "INSERT INTO tree_rows VALUES (3, 2, 'c');\nINSERT INTO tree_rows VALUES (4, 1, 'd');\n"
    "INSERT INTO tree_rows VALUES (5, 1, 'e');\nINSERT INTO tree_rows VALUES (6, NULL, 'f');\n"
    "INSERT INTO tree_rows VALUES (7, NULL, 'g');\nINSERT INTO tree_rows VALUES (8, 7, 'h');\n"
    "COMMIT;\n";

// A fresh database made by a script and the statements a grid buffer reads with; the buffer and
// a model over it come from the test, and go first at the end.
class StatementsFixture : public ZrBaseTest::DatabaseTest
{
protected:
    explicit StatementsFixture(const char *script)
        : m_script(script)
    {
    }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion only leaves the function it stands in, so SetUp() has to look after
        // each step. Without these returns it would go on to make statements on a database that
        // was not set up.
        if (HasFatalFailure())
            return;
        other(QString::fromLatin1(m_script));
        if (HasFatalFailure())
            return;
        connectData();
        if (HasFatalFailure())
            return;
        ZrSqlDatabase &database = *GetDatabaseData();
        m_transaction = std::make_unique<ZrSqlTransaction>(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        m_data = std::make_unique<ZrSqlStatementAsync>(database, *m_transaction);
        m_fetch = std::make_unique<ZrSqlStatementAsync>(database, *m_transaction);
        m_child = std::make_unique<ZrSqlStatementAsync>(database, *m_transaction);
        m_childCount = std::make_unique<ZrSqlStatementAsync>(database, *m_transaction);
        m_parent = std::make_unique<ZrSqlStatement>(database, *m_transaction);
    }

    void TearDown() override
    {
        // Virtual because the model belongs to the derived fixture, whose members would otherwise
        // be destroyed only after TearDown(), when the buffer and the statements are already gone.
        dropModel();
        // This is a shared pointer, so the reset destroys the buffer only when nobody else holds
        // it. A model that shares it must have let go by now.
        m_buffer.reset();
        // The factories delete later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_parent.reset();
        m_childCount.reset();
        m_child.reset();
        m_fetch.reset();
        m_data.reset();
        m_transaction.reset();
        DatabaseTest::TearDown();
    }

    // The model and everything watching it go before the buffer.
    virtual void dropModel() {}

    bool fetch(const QString &sql)
    {
        // The spy is attached before the query starts, so an end reported within execute() is
        // counted as well. wait() answers only for a signal that comes during the wait, hence the
        // second look at the count. True means that the fetch has ended, also with no ids found;
        // the model may announce the rows later.
        QSignalSpy finished(m_buffer.get(), &ZrSqlGridBuffer::fetchFinished);
        m_fetch->execute(sql, true);
        return finished.wait(20000) || finished.count() > 0;
    }

    // Kept as a pointer, not copied, so the text must last until SetUp() has run. s_fixture lives
    // as long as the program.
    const char *m_script;
    std::unique_ptr<ZrSqlTransaction> m_transaction;
    // m_data reads one row by its id, m_fetch the list of ids, m_child the ids below a parent and
    // m_childCount how many there are. All are declared after the transaction, so that the order
    // of destruction would be right even without the resets in TearDown().
    std::unique_ptr<ZrSqlStatementAsync> m_data;
    std::unique_ptr<ZrSqlStatementAsync> m_fetch;
    std::unique_ptr<ZrSqlStatementAsync> m_child;
    std::unique_ptr<ZrSqlStatementAsync> m_childCount;
    std::unique_ptr<ZrSqlStatement> m_parent;
    std::shared_ptr<ZrSqlGridBuffer> m_buffer;
};

// The rows above and a buffer over them; the model comes from the test.
class Fixture : public StatementsFixture
{
protected:
    Fixture()
        : StatementsFixture(s_fixture)
    {
    }

    void SetUp() override
    {
        StatementsFixture::SetUp();
        // After a failed setup there is no buffer. TearDown() still works then, as resetting an
        // empty pointer does nothing.
        if (!HasFatalFailure())
            m_buffer = ZrSqlGridBuffer::Create();
    }

    void bindFlat(const QString &dataSql = QStringLiteral("select id, name from grid_rows where id = ?"))
    {
        // Without child statements the buffer has only its top level. It is given the statement
        // object itself, so a test can later prepare another query on m_data without binding
        // again.
        m_buffer->setStatements(*m_data, *m_fetch, nullptr, nullptr, nullptr);
        m_data->prepareWaiting(dataSql);
    }

    void bindTree()
    {
        // The child query and the count use the same condition, so that the number of children and
        // their ids agree: for id 1 the count is 3 and the ids are 2, 4 and 5. The order by id
        // fixes which child stands in which row. The top level is whatever ids the test fetches.
        m_buffer->setStatements(*m_data, *m_fetch, m_child.get(), m_childCount.get(), nullptr);
        m_data->prepareWaiting(QStringLiteral("select id, name from tree_rows where id = ?"));
        m_child->prepareWaiting(QStringLiteral("select id from tree_rows where id_parent = ? order by id"));
        m_childCount->prepareWaiting(QStringLiteral("select count(*) from tree_rows where id_parent = ?"));
    }
};

} // namespace ZrGridModelTesting
