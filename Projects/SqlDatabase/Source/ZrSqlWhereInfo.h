#pragma once

#include "ZrSqlDatabaseExport.h"

#include <QString>

// One where condition with '?' for each value, and the word (and, or) that joins it to the
// condition before it.
class ZRSQLDATABASE_EXPORT ZrSqlWhereInfo
{
public:
    ZrSqlWhereInfo() = default;
    ZrSqlWhereInfo(const QString &logicalOperator, const QString &condition)
        : logicalOperator(logicalOperator), condition(condition)
    {
    }

    bool operator==(const ZrSqlWhereInfo &other) const
    {
        return logicalOperator == other.logicalOperator && condition == other.condition;
    }
    bool operator!=(const ZrSqlWhereInfo &other) const { return !(*this == other); }

    QString logicalOperator;
    QString condition;
};
