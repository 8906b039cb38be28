/*
 * Keeps rows whose column holds some value, a test that needs no operand. With no state, instances
 * are interchangeable, and one can serve several fields and be assigned, unlike the conditions
 * that hold a const value.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityCondition.h"

// The column is not NULL.
class ZRSQLENTITIES_EXPORT ZrSqlEntityIsNotNullCondition : public ZrSqlEntityCondition
{
public:
    ZrSqlEntityIsNotNullCondition() = default;
    ZrSqlEntityIsNotNullCondition(const ZrSqlEntityIsNotNullCondition &) = default;
    ZrSqlEntityIsNotNullCondition(ZrSqlEntityIsNotNullCondition &&) = default;
    ZrSqlEntityIsNotNullCondition &operator=(const ZrSqlEntityIsNotNullCondition &) = default;
    ZrSqlEntityIsNotNullCondition &operator=(ZrSqlEntityIsNotNullCondition &&) = default;
    ~ZrSqlEntityIsNotNullCondition() override;

    const QString asSqlFragment(const QString &aColumnName) const override;
    void bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const override;
};
