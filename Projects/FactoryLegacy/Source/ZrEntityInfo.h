#pragma once

#include "ZrFactoryLegacyExport.h"

#include <QString>

#include <memory>

class ZrColumn;
class ZrEntityColumns;

// A table name with its column list. Copies share the list.
class ZRFACTORYLEGACY_EXPORT ZrEntityInfo
{
public:
    // Shares columns, or makes a new empty list for an empty pointer.
    ZrEntityInfo(const std::shared_ptr<ZrEntityColumns> &columns = std::shared_ptr<ZrEntityColumns>());
    ZrEntityInfo(const ZrEntityInfo &other);
    ZrEntityInfo &operator=(const ZrEntityInfo &other);
    ~ZrEntityInfo();

    static std::shared_ptr<ZrEntityInfo> create();

    void addColum(const std::shared_ptr<ZrColumn> &column);
    void setColumnDefinition(const std::shared_ptr<ZrEntityColumns> &columns);
    const std::shared_ptr<ZrEntityColumns> &getColumns() const { return m_columns; }

    const QString &getTableName() const { return m_tableName; }
    void setTableName(const QString &tableName);

private:
    QString m_tableName;
    std::shared_ptr<ZrEntityColumns> m_columns;
};
