/*
 * Writes a NULL test that has no placeholder.
 */
#include "ZrSqlEntityIsNotNullCondition.h"

ZrSqlEntityIsNotNullCondition::~ZrSqlEntityIsNotNullCondition() = default;

const QString ZrSqlEntityIsNotNullCondition::asSqlFragment(const QString &aColumnName) const
{
    return QStringLiteral("%1 IS NOT NULL").arg(aColumnName);
}

// Binding anything here would shift the values of the conditions that follow.
void ZrSqlEntityIsNotNullCondition::bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &) const
{
}
