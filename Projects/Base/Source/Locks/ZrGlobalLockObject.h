#pragma once

#include "ZrBaseExport.h"

#include "ZrDatabaseSingleton.h"
#include "ZrLockInfo.h"
#include "ZrLockTypes.h"
#include "ZrSqlEvents.h"

#include <QList>
#include <QMap>
#include <QString>

class ZrGlobalLockObject;
class ZrLockObject;
extern template class ZRBASE_EXPORT ZrSingleton<ZrGlobalLockObject>;

// Connects the program's record locks with the other logins: shows the unlock requests others
// send for the locks held here and tells the user when a lock this program asked for has gone.
// Thrown away whenever the data connection is made again or removed. GUI thread only.
class ZRBASE_EXPORT ZrGlobalLockObject : public ZrDatabaseSingleton<ZrGlobalLockObject>
{
    Q_OBJECT
    friend class ZrSingleton<ZrGlobalLockObject>;

public:
    ~ZrGlobalLockObject() override;

    void registerLockObject(ZrLockObject *object);
    void unregisterLockObject(ZrLockObject *object);
    // Asks the holder of the lock row to release it; once per lock while the request is pending.
    void registerUnlockRequest(int lockId);
    // "<kind>: <b><name></b>" (the name HTML-escaped), or a fixed text.
    QString formatObjectName(ZrLockTypes type, int id);

public slots:
    void handleEvent(const QString &name);
    void destroy() override;

private:
    ZrGlobalLockObject();

    void showUnlockRequests();
    void showRelease(const QString &name);

    ZrSqlEvents m_events {nullptr};
    QList<ZrLockObject *> m_lockObjects;
    QMap<int, QList<int>> m_shownRequests;
    QMap<QString, ZrLockInfo> m_pendingReleases;
    bool m_listening = false;
};
