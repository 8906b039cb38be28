#pragma once

#include "ZrBaseExport.h"

#include "ZrLockInfo.h"
#include "ZrLockTypes.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>

class ZrSqlStatement;
class ZrSqlTransaction;

// An advisory lock on one database row for the running login: a row of sys_rowlocks. Each
// object holds at most one lock of its type and is registered with the global lock object for
// its whole life, which shows the unlock requests other logins send for it. GUI thread only;
// SQL errors throw ZrSqlException unless told otherwise.
class ZRBASE_EXPORT ZrLockObject
{
public:
    ZrLockObject();
    explicit ZrLockObject(ZrLockTypes type);
    // A copy takes the type and the self-lock setting, never the lock: only the object that took
    // a lock releases it. Assigning releases the lock held before.
    ZrLockObject(const ZrLockObject &other);
    ZrLockObject &operator=(const ZrLockObject &other);
    virtual ~ZrLockObject();

    int lockId() const { return m_lockId; }
    int refId() const { return m_refId; }
    ZrLockTypes lockType() const { return m_lockType; }
    // Releases a held lock first.
    void setLockType(ZrLockTypes type);
    void setIgnoreSelfLock(bool ignore) { m_ignoreSelfLock = ignore; }

    // The lock id, 0 when nothing was written.
    int lock(int refId);
    void unlock();

    bool isLocked(int refId, ZrLockInfo *info) const;
    bool isLocked(const QList<int> &refIds, QMap<int, ZrLockInfo> *infos) const;
    // As isLocked, telling the user who holds the row and offering to ask for its release.
    bool isLockedNotify(int refId, ZrLockInfo *info) const;
    bool isLockedNotify(const QList<int> &refIds, QMap<int, ZrLockInfo> *infos) const;
    // The ids are the indexes' data under role; the locked indexes are removed from the list.
    bool isLockedNotify(QList<QModelIndex> &indexes, int role) const;
    static bool isLockedNotify(QList<QModelIndex> &indexes, int role, ZrLockTypes type);

    // Locks of the current session without an object.
    static int Lock(ZrLockTypes type, int refId);
    static bool UnLock(ZrLockTypes type);

private:
    static bool CheckSession(ZrSqlTransaction &transaction, ZrSqlStatement &statement, int loginId);
    QMap<int, QString> buildDescription(const QList<int> &refIds, int count) const;

    ZrLockTypes m_lockType;
    int m_refId = 0;
    int m_lockId = 0;
    bool m_ignoreSelfLock = false;
};
