/*
 * Runs SQL through IBPP on one database handle, with a single transaction object for the life of
 * the repository. The chosen factory decides who owns that transaction, and the destructor
 * consults this before it rolls anything back. An execute starts the transaction if needed,
 * prepares the statement, binds the parameters, runs it and feeds the rows to the callback.
 */
#include "ZrIbppRepository.h"

#include "ZrIBPPUtils.h"
#include "ZrNotifications.h"

#include <QString>

#include <cstdint>

#include <stdexcept>

class ZrIbppRepositoryPrivate
{
public:
    IBPP::Database database;
    IBPP::Transaction transaction;
    bool sharedTransaction = false;
    bool autoCommit = false;
};

QSharedPointer<ZrIbppRepository> ZrIbppRepository::factory(IBPP::Database database)
{
    return QSharedPointer<ZrIbppRepository>(new ZrIbppRepository(std::move(database)));
}

QSharedPointer<ZrIbppRepository> ZrIbppRepository::factory(IBPP::Database database, IBPP::Transaction transaction)
{
    return QSharedPointer<ZrIbppRepository>(new ZrIbppRepository(std::move(database), std::move(transaction)));
}

ZrIbppRepository::ZrIbppRepository(IBPP::Database database)
    : d(std::make_unique<ZrIbppRepositoryPrivate>())
{
    d->database = database;
    // The transaction is only created here; the first execute starts it.
    d->transaction = IBPP::TransactionFactory(database);
}

ZrIbppRepository::ZrIbppRepository(IBPP::Database database, IBPP::Transaction transaction)
    : d(std::make_unique<ZrIbppRepositoryPrivate>())
{
    d->database = std::move(database);
    d->transaction = std::move(transaction);
    d->sharedTransaction = true;
}

ZrIbppRepository::~ZrIbppRepository()
{
    // A commit or rollback may already have ended the transaction, so only one still running is
    // rolled back. Exceptions are swallowed because none may leave a destructor.
    if (!d->sharedTransaction && d->transaction && d->transaction->Started()) {
        try {
            d->transaction->Rollback();
        } catch (...) {
            // Detaching the database rolls it back all the same.
        }
    }
}

QSharedPointer<ZrNotifications> ZrIbppRepository::getNotifications()
{
    throw std::logic_error("ZrIbppRepository does not support notifications");
}

bool ZrIbppRepository::hasSharedTransaction() const
{
    return d->sharedTransaction;
}

void ZrIbppRepository::commit()
{
    // With nothing started this has no effect, for example after an execute that has already
    // auto-committed.
    if (d->transaction->Started())
        d->transaction->Commit();
}

void ZrIbppRepository::rollback()
{
    d->transaction->Rollback();
}

void ZrIbppRepository::setAutoCommit(bool autoCommit)
{
    d->autoCommit = autoCommit;
}

void ZrIbppRepository::execute(const QString &sql, const ZrSqlVariantList &params, const RowCallback &callback)
{
    if (!d->transaction->Started())
        d->transaction->Start();
    // One codec serves the SQL text, the parameters and the fetched values, so texts are encoded
    // and decoded alike.
    const QTextCodec *codec = ZrIBPPUtils::GetCodec(d->database);
    IBPP::Statement statement = IBPP::StatementFactory(d->database, d->transaction);
    ZrIBPPUtils::StatementPrepare(statement, sql, codec);
    ZrIBPPUtils::SetStatementParameterValues(d->database, d->transaction, statement, params, codec);
    statement->Execute();
    if (callback) {
        while (statement->Fetch()) {
            ZrSqlVariantList values;
            ZrIBPPUtils::GetStatementColumnValues(d->database, d->transaction, statement, values, codec);
            // A false result only ends the fetching: the statement is still closed and auto-commit
            // still applies.
            if (!callback(values))
                break;
        }
    }
    // Closing comes before the commit, so the statement is finished while its transaction is still
    // running.
    statement->Close();
    if (d->autoCommit)
        d->transaction->Commit();
}

int ZrIbppRepository::genId(const QString &generator)
{
    IBPP::Statement statement = IBPP::StatementFactory(d->database, d->transaction);
    statement->Execute(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(generator).toLatin1().toStdString());
    IBPP::Row row;
    if (!statement->Fetch(row))
        return 0;
    int32_t value = 0;
    // IBPP counts columns from 1, so this is the only column of the select.
    row->Get(1, value);
    return value;
}
