#pragma once

#include "ZrBaseExport.h"

#include <QString>

// A table of the catalogue db_transtables: its name, display name and alias.
class ZRBASE_EXPORT ZrTransTable
{
public:
    ZrTransTable() = default;
    ZrTransTable(int idTable, const QString &tableName, const QString &translation, const QString &alias)
        : m_idTable(idTable), m_tableName(tableName), m_translation(translation), m_alias(alias)
    {
    }

    int idTable() const { return m_idTable; }
    const QString &tableName() const { return m_tableName; }
    const QString &translation() const { return m_translation; }
    // The alias, or the table name when there is none.
    const QString &alias() const { return m_alias.isEmpty() ? m_tableName : m_alias; }

    bool operator<(const ZrTransTable &other) const { return m_idTable < other.m_idTable; }

private:
    int m_idTable = 0;
    QString m_tableName;
    QString m_translation;
    QString m_alias;
};
