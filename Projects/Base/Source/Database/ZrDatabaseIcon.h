#pragma once

#include "ZrBaseExport.h"

#include "ZrIcon.h"

#include <QMetaType>
#include <QString>

class ZrSqlStatement;
class ZrSqlVariantList;

// One row of sys_icons: id, system id, caption and the small and big icon.
class ZRBASE_EXPORT ZrDatabaseIcon
{
public:
    // The empty record: ids 0, no text, null icons.
    ZrDatabaseIcon() = default;
    ZrDatabaseIcon(ZrSqlStatement &statement, const ZrSqlVariantList &row);
    ZrDatabaseIcon(const ZrDatabaseIcon &) = default;
    ZrDatabaseIcon(ZrDatabaseIcon &&) = default;
    ZrDatabaseIcon &operator=(const ZrDatabaseIcon &) = default;
    ZrDatabaseIcon &operator=(ZrDatabaseIcon &&) = default;

    int id() const { return m_id; }
    int systemId() const { return m_systemId; }
    const QString &text() const { return m_text; }
    const ZrIcon &smallIcon() const { return m_smallIcon; }
    const ZrIcon &bigIcon() const { return m_bigIcon; }

private:
    // Takes the columns by their names; unknown columns are ignored.
    void setData(ZrSqlStatement &statement, const ZrSqlVariantList &row);

    int m_id = 0;
    int m_systemId = 0;
    QString m_text;
    ZrIcon m_smallIcon;
    ZrIcon m_bigIcon;
};

Q_DECLARE_METATYPE(ZrDatabaseIcon)
