/*
 * Excludes one value from a column. In SQL a row whose column is NULL does not pass this test
 * either; to keep such rows, OR it with ZrSqlEntityIsNullCondition.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityCondition.h"

#include <QVariant>

// Not equal to a value.
class ZRSQLENTITIES_EXPORT ZrSqlEntityIsNotEqualCondition : public ZrSqlEntityCondition
{
public:
    explicit ZrSqlEntityIsNotEqualCondition(const QVariant &aValue);
    ZrSqlEntityIsNotEqualCondition(const ZrSqlEntityIsNotEqualCondition &) = default;
    ZrSqlEntityIsNotEqualCondition(ZrSqlEntityIsNotEqualCondition &&) = default;
    ~ZrSqlEntityIsNotEqualCondition() override;

    const QString asSqlFragment(const QString &aColumnName) const override;
    void bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const override;

private:
    const QVariant value;
};
