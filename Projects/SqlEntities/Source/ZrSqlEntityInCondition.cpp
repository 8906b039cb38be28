/*
 * Writes one placeholder per value and later binds the values in list order, so text and bindings
 * agree in number.
 */
#include "ZrSqlEntityInCondition.h"

#include "ZrSqlEntityBindableQuery.h"

#include <QStringList>

ZrSqlEntityInCondition::ZrSqlEntityInCondition(const QList<QVariant> &aValues)
    : values(aValues)
{
}

ZrSqlEntityInCondition::~ZrSqlEntityInCondition() = default;

const QString ZrSqlEntityInCondition::asSqlFragment(const QString &aColumnName) const
{
    QStringList placeholders;
    // Three values on column id give "id in (?, ?, ?)".
    for (int i = 0; i < values.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    return QStringLiteral("%1 in (%2)").arg(aColumnName).arg(placeholders.join(QStringLiteral(", ")));
}

void ZrSqlEntityInCondition::bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const
{
    // Values bound after these belong to later conditions, so a skipped value would shift them
    // all.
    for (const QVariant &value : values)
        aQuery->bindValueToNextParameter(value);
}
