/*
 * Walks the rows of an executed statement. The constructor maps column aliases to indexes once,
 * and the records from next share that map, so they stay readable after the cursor is gone.
 * hasNext may have to fetch a row to give its answer; it parks the row in pendingRow, where next
 * picks it up.
 */
#include "ZrSqlDatabaseQueryResultForEntites.h"

#include "ZrSqlDatabaseRecord.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <QtDebug>

ZrSqlDatabaseQueryResultForEntites::ZrSqlDatabaseQueryResultForEntites(
    const std::shared_ptr<ZrSqlStatement> &aStatement, bool aCommitWhenDone)
    : statement(aStatement), commitWhenDone(aCommitWhenDone), fieldNameToIndex(std::make_shared<QMap<QString, int>>())
{
    for (int n = 0; n < statement->columnCount(); ++n)
        fieldNameToIndex->insert(statement->columnAlias(n), n);
}

ZrSqlDatabaseQueryResultForEntites::~ZrSqlDatabaseQueryResultForEntites()
{
    // The statement member is still alive in the destructor body, so its transaction can be
    // reached.
    if (commitWhenDone)
        commitAtRelease(*statement);
}

bool ZrSqlDatabaseQueryResultForEntites::fetch() const
{
    // Fetched into a local so that pendingRow stays empty at the end of the rows; a filled one
    // would make hasNext report a row.
    ZrSqlVariantList row;
    if (!statement->fetchRow(row))
        return false;
    pendingRow = std::move(row);
    return true;
}

bool ZrSqlDatabaseQueryResultForEntites::hasNext() const
{
    // Repeated calls do not skip rows: a parked row answers without another fetch.
    return pendingRow || fetch();
}

std::shared_ptr<ZrSqlRecord> ZrSqlDatabaseQueryResultForEntites::next()
{
    if (!pendingRow && !fetch())
        return nullptr;
    auto record = std::make_shared<ZrSqlDatabaseRecord>(std::move(*pendingRow), fieldNameToIndex);
    // A moved-from optional still counts as filled; without the reset the next call would hand out
    // the emptied row.
    pendingRow.reset();
    return record;
}

void ZrSqlDatabaseQueryResultForEntites::commitAtRelease(ZrSqlStatement &aStatement) noexcept
{
    ZrSqlTransaction &transaction = aStatement.transaction();
    try {
        transaction.commitWaiting();
    } catch (const std::exception &error) {
        qWarning("Commit of an entity statement failed, rolled back. Error: %s", error.what());
        try {
            transaction.rollBackWaiting();
        } catch (const std::exception &) {
            // The transaction is gone with its connection; nothing is left to roll back.
        }
    }
}
