/*
 * Pairs a table name with a column list that is replaced by a fresh one whenever an empty pointer
 * is given, so addColum can append without a check.
 */
#include "ZrEntityInfo.h"

#include "ZrEntityColumns.h"

ZrEntityInfo::ZrEntityInfo(const std::shared_ptr<ZrEntityColumns> &columns)
    : m_columns(columns ? columns : ZrEntityColumns::create())
{
}

ZrEntityInfo::ZrEntityInfo(const ZrEntityInfo &other) = default;
ZrEntityInfo &ZrEntityInfo::operator=(const ZrEntityInfo &other) = default;
ZrEntityInfo::~ZrEntityInfo() = default;

std::shared_ptr<ZrEntityInfo> ZrEntityInfo::create()
{
    return std::make_shared<ZrEntityInfo>();
}

// Appends to the shared list, so copies and rows built on it see the new column too.
void ZrEntityInfo::addColum(const std::shared_ptr<ZrColumn> &column)
{
    m_columns->append(column);
}

// Swaps the list for this object only; copies and rows made earlier keep the old one.
void ZrEntityInfo::setColumnDefinition(const std::shared_ptr<ZrEntityColumns> &columns)
{
    m_columns = columns ? columns : ZrEntityColumns::create();
}

void ZrEntityInfo::setTableName(const QString &tableName)
{
    m_tableName = tableName;
}
