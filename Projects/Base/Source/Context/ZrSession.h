#pragma once

#include "ZrBaseExport.h"

#include "ZrClassInfo.h"
#include "ZrISession.h"
#include "ZrString.h"

#include <QList>
#include <QObject>
#include <QSharedMemory>
#include <QString>

#include <memory>

class ZrSessionInfo;
class ZrSessionItem;
class ZrSqlDatabase;
class ZrSqlEvents;

namespace ZrUserAndGroup {
class ZrUser;
}

// The login session of one running program: its slot in the session table that the programs of
// one version share (in a table of its own when that one cannot be used: logins are then not
// shared), the user's groups and the SQL condition built from them, and the check that removes
// sys_logins rows whose programs no longer answer.
class ZRBASE_EXPORT ZrSession : public QObject, public ZrISession
{
    Q_OBJECT
    ZR_DECLARE_CLASSINFO(ZrSession)

public:
    // instanceKey: the program's version without dots, so that one version shares one table.
    ZrSession(const ZrString &configFile, const ZrString &applicationName, const ZrString &instanceKey);
    ~ZrSession() override;

    // True when the table holds the session afterwards.
    bool createSession(const ZrString &userSign, int userId, ZrSqlDatabase &database);
    // The locked table; empty when it cannot be locked. The table stays locked while a handle lives.
    std::shared_ptr<ZrSessionInfo> sessionInfo();
    // This session's slot, keeping the table locked; empty when there is none.
    std::shared_ptr<ZrSessionItem> currentSession();
    bool hasSession();
    int sessionCount();
    int sharedCount();
    bool clearSessions();
    void checkLostSessions();

    // "(a.id_right is null or a.id_right in (...))" for alias "a"; empty before createSession.
    QString getUserGroupsSql(const QString &alias) const;
    const QList<int> &getUserPermissionGroups() const { return m_permissionGroups; }
    void addUserPermissionGroup(int group);
    int userGroup() const { return m_userGroup; }
    ZrUserAndGroup::ZrUser *user() { return m_user; }

    void deleteObject() override;
    int userId() const override;
    void userSign(ZrString &out) override;
    int databaseSessionId() override;
    void applicationName(ZrString &out) override;
    // Registers the computer in sys_workstations unless terminalServerAware.
    void hostId(ZrString &out, bool terminalServerAware) override;
    int refCount() override;

private slots:
    void checkSessionStatus();
    void handlePongRespond(QString aEventName, int aCount);
    void handleUserGroupChange(QString aEventName, int aCount);

private:
    // False when the shared table cannot be used.
    bool createSharedMemory();
    // A table of this program's own, for logins that are not shared.
    void usePrivateTable();
    // The table's memory: the private table, else the shared segment.
    void *tableData();
    bool joinTable();
    bool lockTable();
    void unlockTable();
    bool segmentIsOwn();
    void dropStaleSlots(ZrSessionInfo &table);

    ZrString m_configFile;
    ZrString m_userSign;
    int m_userId = 0;
    QSharedMemory m_sharedMemory;
    // The table's lock: a file beside its key, held with flock (a native key has no Qt lock).
    int m_lockFile = -1;
    // Set when the shared table cannot be used: the session then works for this program alone.
    std::unique_ptr<char[]> m_privateTable;
    // The slot this program joined, -1 before.
    int m_slot = -1;
    QList<int> m_permissionGroups;
    int m_userGroup = 0;
    ZrSqlEvents *m_groupListener = nullptr;
    QString m_groupCondition;
    ZrUserAndGroup::ZrUser *m_user = nullptr;
    ZrString m_applicationName;
    QList<int> m_lostSessions;
    ZrSqlEvents *m_pongListener = nullptr;
    std::weak_ptr<ZrSessionInfo> m_tableHandle;
};

// Where the lost-session check takes its candidate session ids from.
class ZRBASE_EXPORT ZrSessions
{
public:
    virtual ~ZrSessions();
    virtual QList<int> sessionIds() const = 0;
};

class ZRBASE_EXPORT ZrFakeSessions : public ZrSessions
{
public:
    explicit ZrFakeSessions(const QList<int> &ids) : m_ids(ids) {}
    QList<int> sessionIds() const override { return m_ids; }

private:
    QList<int> m_ids;
};

// The sys_logins rows of one user and program.
class ZRBASE_EXPORT ZrSessionsFromSql : public ZrSessions
{
public:
    ZrSessionsFromSql(int userId, const QString &program, ZrSqlDatabase &database);
    QList<int> sessionIds() const override;

private:
    int m_userId;
    QString m_program;
    ZrSqlDatabase &m_database;
};

class ZRBASE_EXPORT ZrSessionsExcludingCurrent : public ZrSessions
{
public:
    ZrSessionsExcludingCurrent(int currentSessionId, std::shared_ptr<ZrSessions> inner);
    QList<int> sessionIds() const override;

private:
    int m_currentSessionId;
    std::shared_ptr<ZrSessions> m_inner;
};
