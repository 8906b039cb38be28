/*
 * Fills a column through private setters that only its own members can reach, which leaves the
 * display name as the one property callers can set singly.
 */
#include "ZrColumn.h"

ZrColumn::ZrColumn() = default;
ZrColumn::ZrColumn(const ZrColumn &other) = default;
ZrColumn &ZrColumn::operator=(const ZrColumn &other) = default;
ZrColumn::~ZrColumn() = default;

std::shared_ptr<ZrColumn> ZrColumn::create(const QString &name, const ZrSqlType &type, bool primaryKey)
{
    // Until the setters below have run, this is an unnamed non-key column of type Null.
    auto column = std::make_shared<ZrColumn>();
    column->setName(name);
    column->setDisplayName(name);
    column->setType(type);
    column->setPrimaryKey(primaryKey);
    return column;
}

void ZrColumn::setDisplayName(const QString &displayName)
{
    m_displayName = displayName;
}

void ZrColumn::setName(const QString &name)
{
    m_name = name;
}

void ZrColumn::setType(ZrSqlType type)
{
    m_type = type;
}

void ZrColumn::setPrimaryKey(bool primaryKey)
{
    m_primaryKey = primaryKey;
}
