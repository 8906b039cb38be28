/*
 * Writes an inequality test with one placeholder and binds the single value for it.
 */
#include "ZrSqlEntityIsNotEqualCondition.h"

#include "ZrSqlEntityBindableQuery.h"

ZrSqlEntityIsNotEqualCondition::ZrSqlEntityIsNotEqualCondition(const QVariant &aValue)
    : value(aValue)
{
}

ZrSqlEntityIsNotEqualCondition::~ZrSqlEntityIsNotEqualCondition() = default;

const QString ZrSqlEntityIsNotEqualCondition::asSqlFragment(const QString &aColumnName) const
{
    // Column "a0.id" gives "a0.id<>?", which consumes exactly one bound value.
    return QStringLiteral("%1<>?").arg(aColumnName);
}

void ZrSqlEntityIsNotEqualCondition::bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const
{
    aQuery->bindValueToNextParameter(value);
}
