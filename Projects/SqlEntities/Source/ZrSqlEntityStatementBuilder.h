/*
 * Separates the writing of SQL from its execution: each method returns text and touches no
 * database. The condition fragments hold "?" in place of values, so the caller must bind the
 * values to the prepared query afterwards, in the order of the conditions.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityFieldConditions.h"
#include "ZrSqlEntitySortCondition.h"

#include <QList>
#include <QString>

#include <optional>

// Writes the SQL text of the entity repository's statements for one structure.
class ZRSQLENTITIES_EXPORT ZrSqlEntityStatementBuilder
{
public:
    ZrSqlEntityStatementBuilder() = default;
    ZrSqlEntityStatementBuilder(const ZrSqlEntityStatementBuilder &) = default;
    virtual ~ZrSqlEntityStatementBuilder() {}

    // aSort may be empty, for a select without a requested order.
    virtual QString selectForMany(const ZrSqlEntityFieldConditions &aConditions,
                                  const std::optional<ZrSqlEntitySortCondition> &aSort) const = 0;
    virtual QString update(const ZrSqlEntityFieldConditions &aConditions, const QList<int> &aFieldIds) const = 0;
    virtual QString insert(const QList<int> &aFieldIds) const = 0;
    virtual QString remove(const ZrSqlEntityFieldConditions &aConditions) const = 0;
};
