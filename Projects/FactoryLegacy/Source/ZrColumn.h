#pragma once

#include "ZrFactoryLegacyExport.h"
#include "ZrSqlType.h"

#include <QString>

#include <memory>

// One column of a table: its name as written in SQL texts and used as the key of row values,
// a display name, its type and whether it belongs to the primary key. Only the display name
// changes after create.
class ZRFACTORYLEGACY_EXPORT ZrColumn
{
public:
    ZrColumn();
    ZrColumn(const ZrColumn &other);
    ZrColumn &operator=(const ZrColumn &other);
    ~ZrColumn();

    // The display name starts as the name.
    static std::shared_ptr<ZrColumn> create(const QString &name, const ZrSqlType &type, bool primaryKey);

    const QString &getName() const { return m_name; }
    const QString &getDisplayName() const { return m_displayName; }
    ZrSqlType getType() const { return m_type; }
    bool isPrimaryKey() const { return m_primaryKey; }

    void setDisplayName(const QString &displayName);

private:
    void setName(const QString &name);
    void setType(ZrSqlType type);
    void setPrimaryKey(bool primaryKey);

    QString m_name;
    QString m_displayName;
    ZrSqlType m_type = ZrSqlType::Null;
    bool m_primaryKey = false;
};
