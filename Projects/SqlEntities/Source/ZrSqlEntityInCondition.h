/*
 * Tests a column against a fixed list, keeping the values out of the SQL text: the fragment holds
 * placeholders and the values travel through bindValueTo.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityCondition.h"

#include <QList>
#include <QVariant>

// The column holds one of the values; an empty list writes "in ()".
class ZRSQLENTITIES_EXPORT ZrSqlEntityInCondition : public ZrSqlEntityCondition
{
public:
    explicit ZrSqlEntityInCondition(const QList<QVariant> &aValues);
    ZrSqlEntityInCondition(const ZrSqlEntityInCondition &) = default;
    ZrSqlEntityInCondition(ZrSqlEntityInCondition &&) = default;
    ~ZrSqlEntityInCondition() override;

    const QString asSqlFragment(const QString &aColumnName) const override;
    void bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const override;

private:
    // Being const, the list keeps the placeholder count stable between the two calls.
    const QList<QVariant> values;
};
