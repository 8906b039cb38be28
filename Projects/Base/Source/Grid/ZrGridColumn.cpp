/*
 * Builds a column's identifier and uses it for sorting when no expression is set.
 */
#include "ZrGridColumn.h"

QString ZrGridColumn::getIdentifier() const
{
    if (!alias.isEmpty() && !label.isEmpty())
        return QStringLiteral("%1.%2").arg(alias, label);
    return name;
}

QString ZrGridColumn::getSort() const
{
    return sort.isEmpty() ? getIdentifier() : sort;
}
