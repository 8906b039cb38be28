/*
 * Writes a test for NULL without a placeholder.
 */
#include "ZrSqlEntityIsNullCondition.h"

ZrSqlEntityIsNullCondition::~ZrSqlEntityIsNullCondition() = default;

const QString ZrSqlEntityIsNullCondition::asSqlFragment(const QString &aColumnName) const
{
    return QStringLiteral("%1 IS NULL").arg(aColumnName);
}

// No placeholder was written, so the query's next parameter stays free for the next condition.
void ZrSqlEntityIsNullCondition::bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &) const
{
}
