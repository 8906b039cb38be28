#pragma once

#include "ZrSqlEntityDatabaseQueryResult.h"
#include "ZrSqlVariantList.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

class ZrSqlStatement;

// The row cursor over a statement of the SQL layer, one row fetched ahead at most; commits at
// release when asked to.
class ZrSqlDatabaseQueryResultForEntites : public ZrSqlEntityDatabaseQueryResult
{
public:
    ZrSqlDatabaseQueryResultForEntites(const std::shared_ptr<ZrSqlStatement> &aStatement, bool aCommitWhenDone);
    ~ZrSqlDatabaseQueryResultForEntites() override;

    bool hasNext() const override;
    std::shared_ptr<ZrSqlRecord> next() override;

    // Commits the statement's transaction from a destructor: a failure is rolled back and
    // warned about, since nothing may leave a destructor.
    static void commitAtRelease(ZrSqlStatement &aStatement) noexcept;

private:
    bool fetch() const;

    std::shared_ptr<ZrSqlStatement> statement;
    bool commitWhenDone;
    std::shared_ptr<QMap<QString, int>> fieldNameToIndex;
    // The row fetched ahead, if any.
    mutable std::optional<ZrSqlVariantList> pendingRow;
};
