#pragma once

#include "ZrBaseExport.h"

#include "ZrDatabaseIcon.h"
#include "ZrDatabaseSingleton.h"

#include <QHash>

class ZrDatabaseIcons;
class ZrSqlStatementAsync;
class ZrSqlTransaction;
extern template class ZRBASE_EXPORT ZrSingleton<ZrDatabaseIcons>;

// The icons of sys_icons, each read from the data database on its first request and kept while
// the data connection lasts. Built without a data connection it prepares nothing and answers
// every request with the empty record. GUI thread only.
class ZRBASE_EXPORT ZrDatabaseIcons : public ZrDatabaseSingleton<ZrDatabaseIcons>
{
    Q_OBJECT
    friend class ZrSingleton<ZrDatabaseIcons>;

public:
    ~ZrDatabaseIcons() override;

    // The kept record of the id, or the empty record; valid until the table is destroyed.
    // SQL errors throw ZrSqlException.
    ZrDatabaseIcon &icon(int id);
    ZrDatabaseIcon &systemIcon(int systemId);

signals:
    void changed(const ZrDatabaseIcon &aData);

public slots:
    void destroy() override;

private:
    ZrDatabaseIcons();

    void fetchId(int id);
    void fetchSystemId(int systemId);
    void invalidate(int id);

    ZrSqlTransaction *m_transaction = nullptr;
    ZrSqlStatementAsync *m_byId = nullptr;
    ZrSqlStatementAsync *m_bySystemId = nullptr;
    ZrDatabaseIcon m_empty;
    QHash<int, ZrDatabaseIcon> m_icons;
    QHash<int, ZrDatabaseIcon> m_systemIcons;
};
