#pragma once

#include "ZrSqlEntityDatabaseExecutedQuery.h"

#include <memory>

class ZrSqlStatement;

// An executed statement; commits at release when asked to and no result was taken.
class ZrSqlDatabaseExecutedQueryForEntities : public ZrSqlEntityDatabaseExecutedQuery
{
public:
    ZrSqlDatabaseExecutedQueryForEntities(const std::shared_ptr<ZrSqlStatement> &aStatement, bool aCommitWhenDone);
    ~ZrSqlDatabaseExecutedQueryForEntities() override;

    std::shared_ptr<ZrSqlEntityDatabaseQueryResult> result() const override;

private:
    std::shared_ptr<ZrSqlStatement> statement;
    bool commitWhenDone;
    mutable bool resultTaken = false;
};
