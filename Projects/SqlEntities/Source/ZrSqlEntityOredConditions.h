/*
 * Offers OR within a single field, while the surrounding field conditions are joined by AND.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityCondition.h"

#include <QList>
#include <QStringList>

#include <initializer_list>

// Alternatives for one column: "(A OR B)"; a single member is written bare, none as nothing.
class ZRSQLENTITIES_EXPORT ZrSqlEntityOredConditions : public ZrSqlEntityCondition
{
public:
    explicit ZrSqlEntityOredConditions(const QList<std::shared_ptr<const ZrSqlEntityCondition>> &aConditions);
    ZrSqlEntityOredConditions(std::initializer_list<std::shared_ptr<const ZrSqlEntityCondition>> aConditions);
    ZrSqlEntityOredConditions(const ZrSqlEntityOredConditions &) = default;
    ZrSqlEntityOredConditions(ZrSqlEntityOredConditions &&) = default;
    ~ZrSqlEntityOredConditions() override;

    const QString asSqlFragment(const QString &aColumnName) const override;
    void bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const override;

private:
    // One fragment per member, in list order.
    const QStringList individualSqlFragments(const QString &aColumnName) const;

    // The conditions are shared and const, so one may sit in several lists; the pointers must not
    // be null, as both methods dereference them unchecked.
    const QList<std::shared_ptr<const ZrSqlEntityCondition>> conditions;
};
