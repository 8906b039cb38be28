#pragma once

#include "ZrBaseExport.h"

#include "ZrDatabaseSingleton.h"
#include "ZrSqlNotifications.h"

#include <QSharedPointer>
#include <QString>

class ZrGlobalSqlNotifications;
extern template class ZRBASE_EXPORT ZrSingleton<ZrGlobalSqlNotifications>;

// The row-change notifications of the data connection and the session's database session id.
// Thrown away whenever the data connection is made again or removed. GUI thread only.
class ZRBASE_EXPORT ZrGlobalSqlNotifications : public ZrDatabaseSingleton<ZrGlobalSqlNotifications>
{
    Q_OBJECT
    friend class ZrSingleton<ZrGlobalSqlNotifications>;

public:
    ~ZrGlobalSqlNotifications() override;

    // Made on first use; null without application object or data connection (session id 0
    // without a session).
    ZrSqlNotifications *getNotifications();
    static ZrSqlNotifications *notifications();

public slots:
    void destroy() override;

private:
    ZrGlobalSqlNotifications();

    ZrSqlNotifications *m_notifications = nullptr;
};

// Subscriptions to table changes on the program's notifications; a null scope (and a warning in
// the log) without data connection.
class ZRBASE_EXPORT ZrEvents
{
public:
    ZrEvents() = default;
    ZrEvents(const ZrEvents &) = default;
    ZrEvents &operator=(const ZrEvents &) { return *this; }
    ZrEvents &operator=(ZrEvents &&) { return *this; }

    static QSharedPointer<ZrSqlNotifications::Scope> add(const QString &table, QFlags<ZrSqlNotifications::Type> types,
                                                         const ZrSqlNotifications::Callback &callback,
                                                         const QString &condition, int extra);
    static QSharedPointer<ZrSqlNotifications::Scope> addComplex(const QString &table,
                                                                QFlags<ZrSqlNotifications::Type> types,
                                                                const ZrSqlNotifications::Callback &callback,
                                                                const QString &condition,
                                                                const QString &replaceString, int extra);
    static QSharedPointer<ZrSqlNotifications::Scope> addSingle(const QString &table, int rowId,
                                                               QFlags<ZrSqlNotifications::Type> types,
                                                               const ZrSqlNotifications::Callback &callback, int extra);
};
