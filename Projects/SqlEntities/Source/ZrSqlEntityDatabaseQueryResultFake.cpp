/*
 * Serves rows from a list held in memory and uses it up: hasNext looks at what is left, and next
 * removes the row it returns.
 */
#include "ZrSqlEntityDatabaseQueryResultFake.h"

ZrSqlEntityDatabaseQueryResultFake::ZrSqlEntityDatabaseQueryResultFake(
    const QList<std::shared_ptr<ZrSqlRecord>> &aRecords)
    : records(aRecords)
{
}

ZrSqlEntityDatabaseQueryResultFake::~ZrSqlEntityDatabaseQueryResultFake() = default;

bool ZrSqlEntityDatabaseQueryResultFake::hasNext() const
{
    return !records.isEmpty();
}

std::shared_ptr<ZrSqlRecord> ZrSqlEntityDatabaseQueryResultFake::next()
{
    // takeFirst must not be called on an empty list, so the end is caught first.
    if (records.isEmpty())
        return nullptr;
    return records.takeFirst();
}
