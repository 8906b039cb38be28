/*
 * Combines several conditions on one column into one, itself usable wherever a condition is. Text
 * and bindings both walk the list in the same order, which keeps each value at its own
 * placeholder.
 */
#include "ZrSqlEntityOredConditions.h"

ZrSqlEntityOredConditions::ZrSqlEntityOredConditions(
    const QList<std::shared_ptr<const ZrSqlEntityCondition>> &aConditions)
    : conditions(aConditions)
{
}

ZrSqlEntityOredConditions::ZrSqlEntityOredConditions(
    std::initializer_list<std::shared_ptr<const ZrSqlEntityCondition>> aConditions)
    : conditions(aConditions)
{
}

ZrSqlEntityOredConditions::~ZrSqlEntityOredConditions() = default;

const QString ZrSqlEntityOredConditions::asSqlFragment(const QString &aColumnName) const
{
    const QStringList fragments = individualSqlFragments(aColumnName);
    if (fragments.isEmpty())
        return QString();
    if (fragments.size() == 1)
        return fragments.first();
    // The parentheses matter once this is joined to others by AND, which binds tighter than OR. An
    // equality and a NULL test on x give "(x=? OR x IS NULL)".
    return QStringLiteral("(%1)").arg(fragments.join(QStringLiteral(" OR ")));
}

void ZrSqlEntityOredConditions::bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const
{
    // Members without a placeholder bind nothing, so that example binds one value.
    for (const auto &condition : conditions)
        condition->bindValueTo(aQuery);
}

const QStringList ZrSqlEntityOredConditions::individualSqlFragments(const QString &aColumnName) const
{
    QStringList fragments;
    for (const auto &condition : conditions)
        fragments.append(condition->asSqlFragment(aColumnName));
    return fragments;
}
