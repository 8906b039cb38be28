/*
 * Writes an equality test with one placeholder and binds the one value that fills it.
 */
#include "ZrSqlEntityIsEqualCondition.h"

#include "ZrSqlEntityBindableQuery.h"

ZrSqlEntityIsEqualCondition::ZrSqlEntityIsEqualCondition(const QVariant &aValue)
    : value(aValue)
{
}

ZrSqlEntityIsEqualCondition::~ZrSqlEntityIsEqualCondition() = default;

const QString ZrSqlEntityIsEqualCondition::asSqlFragment(const QString &aColumnName) const
{
    // Column "a0.id" gives "a0.id=?"; the value itself does not enter the text.
    return QStringLiteral("%1=?").arg(aColumnName);
}

void ZrSqlEntityIsEqualCondition::bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const
{
    aQuery->bindValueToNextParameter(value);
}
