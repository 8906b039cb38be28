/*
 * Finds rows whose column is NULL, which "=?" cannot do in SQL. It takes part in the same
 * text-then-bind protocol as the other conditions but adds text alone, leaving the bindings
 * untouched.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityCondition.h"

// The column is NULL.
class ZRSQLENTITIES_EXPORT ZrSqlEntityIsNullCondition : public ZrSqlEntityCondition
{
public:
    ZrSqlEntityIsNullCondition() = default;
    ZrSqlEntityIsNullCondition(const ZrSqlEntityIsNullCondition &) = default;
    ZrSqlEntityIsNullCondition(ZrSqlEntityIsNullCondition &&) = default;
    ZrSqlEntityIsNullCondition &operator=(const ZrSqlEntityIsNullCondition &) = default;
    ZrSqlEntityIsNullCondition &operator=(ZrSqlEntityIsNullCondition &&) = default;
    ~ZrSqlEntityIsNullCondition() override;

    const QString asSqlFragment(const QString &aColumnName) const override;
    void bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const override;
};
