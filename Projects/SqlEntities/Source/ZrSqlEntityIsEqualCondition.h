/*
 * Compares a column with a value fixed at construction. In SQL an equality with NULL is not true
 * for any row, so testing for NULL takes ZrSqlEntityIsNullCondition instead.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityCondition.h"

#include <QVariant>

// Equal to a value.
class ZRSQLENTITIES_EXPORT ZrSqlEntityIsEqualCondition : public ZrSqlEntityCondition
{
public:
    explicit ZrSqlEntityIsEqualCondition(const QVariant &aValue);
    ZrSqlEntityIsEqualCondition(const ZrSqlEntityIsEqualCondition &) = default;
    ZrSqlEntityIsEqualCondition(ZrSqlEntityIsEqualCondition &&) = default;
    ~ZrSqlEntityIsEqualCondition() override;

    const QString asSqlFragment(const QString &aColumnName) const override;
    void bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const override;

private:
    const QVariant value;
};
