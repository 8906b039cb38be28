#pragma once

#include "ZrSqlEntityDatabaseQuery.h"

#include <memory>

class ZrSqlStatement;

// A prepared statement of the SQL layer; values go to positions 0, 1, 2, ... in call order.
class ZrSqlDatabaseQueryForEntities : public ZrSqlEntityDatabaseQuery
{
public:
    ZrSqlDatabaseQueryForEntities(const std::shared_ptr<ZrSqlStatement> &aStatement, bool aCommitWhenDone);
    ~ZrSqlDatabaseQueryForEntities() override;

    void bindValueToNextParameter(const QVariant &aValue) override;
    std::shared_ptr<const ZrSqlEntityDatabaseExecutedQuery> executed() const override;

private:
    std::shared_ptr<ZrSqlStatement> statement;
    bool commitWhenDone;
    int nextParameterIndex = 0;
};
