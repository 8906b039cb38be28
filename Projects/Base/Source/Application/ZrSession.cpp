#include "ZrSession.h"

#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrRights.h"
#include "ZrSessionInfo.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlConnections.h"
#include "ZrSqlEvents.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrSystemHelpers.h"
#include "ZrUser.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cstring>
#include <new>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZR_IMPLEMENT_CLASSINFO(ZrSession, nullptr)

namespace {

constexpr int TableSize = 8512;
constexpr int PingTimeout = 6000;

ZrCorvellaDatabase *dataConnection()
{
    return dynamic_cast<ZrCorvellaDatabase *>(GetDatabaseData());
}

ZrSqlDatabase &requireDataConnection()
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        throw ZrSqlException(QStringLiteral("There is no data connection"));
    return *database;
}

} // namespace

ZrSession::ZrSession(const ZrString &configFile, const ZrString &applicationName, const ZrString &instanceKey)
    : m_configFile(configFile.toUpper())
    , m_applicationName(applicationName)
{
    static_assert(sizeof(ZrSessionInfo) == TableSize, "the shared table's size");
    m_sharedMemory.setKey(QStringLiteral("ZRSESSION%1").arg(instanceKey));
    createSharedMemory();
}

ZrSession::~ZrSession()
{
    if (m_sharedMemory.isAttached()) {
        if (std::shared_ptr<ZrSessionInfo> table = sessionInfo()) {
            table->closeSessionItem(m_configFile, m_userSign, m_userId);
        } else {
            ZR_LOG(s_logger, ZrLogger::Critical, "ZrSession::~ZrSession",
                   QStringLiteral("failed to get lock for shared memory: error: %1, errorString: \"%2\""),
                   int(m_sharedMemory.error()), m_sharedMemory.errorString());
        }
        if (!m_sharedMemory.detach())
            ZrCritical(nullptr, QString(), m_sharedMemory.errorString(), Zr::Ok, Zr::Ok);
    }
    delete m_user;
}

void ZrSession::createSharedMemory()
{
    if (m_sharedMemory.create(TableSize, QSharedMemory::ReadWrite)) {
        m_sharedMemory.lock();
        std::memset(m_sharedMemory.data(), 0, TableSize);
        new (m_sharedMemory.data()) ZrSessionInfo();
        m_sharedMemory.unlock();
        return;
    }
    if (m_sharedMemory.error() != QSharedMemory::AlreadyExists)
        return;
    if (!m_sharedMemory.attach(QSharedMemory::ReadWrite))
        ZrCritical(nullptr, QString(), m_sharedMemory.errorString(), Zr::Ok, Zr::Ok);
}

std::shared_ptr<ZrSessionInfo> ZrSession::sessionInfo()
{
    if (std::shared_ptr<ZrSessionInfo> cached = m_tableHandle.lock())
        return cached;
    if (!m_sharedMemory.isAttached() || !m_sharedMemory.lock())
        return std::shared_ptr<ZrSessionInfo>();
    QSharedMemory *memory = &m_sharedMemory;
    std::shared_ptr<ZrSessionInfo> handle(static_cast<ZrSessionInfo *>(m_sharedMemory.data()),
                                          [memory](ZrSessionInfo *) { memory->unlock(); });
    m_tableHandle = handle;
    return handle;
}

std::shared_ptr<ZrSessionItem> ZrSession::currentSession()
{
    std::shared_ptr<ZrSessionInfo> table = sessionInfo();
    if (!table)
        return std::shared_ptr<ZrSessionItem>();
    ZrSessionItem *item = table->findSessionItem(m_configFile, m_userSign, m_userId);
    if (!item)
        return std::shared_ptr<ZrSessionItem>();
    return std::shared_ptr<ZrSessionItem>(table, item);
}

bool ZrSession::hasSession()
{
    std::shared_ptr<ZrSessionInfo> table = sessionInfo();
    return table && table->findSessionItem(m_configFile) != nullptr;
}

int ZrSession::sessionCount()
{
    std::shared_ptr<ZrSessionInfo> table = sessionInfo();
    return table ? table->getOccupiedSessionItemCountIncludingSessionManager() : 0;
}

int ZrSession::sharedCount()
{
    std::shared_ptr<ZrSessionInfo> table = sessionInfo();
    return table ? table->getOccupiedSessionItemCountExcludingSessionManager() : 0;
}

bool ZrSession::clearSessions()
{
    if (std::shared_ptr<ZrSessionInfo> table = sessionInfo()) {
        for (int i = 0; i < ZrSessionInfo::ItemCount; ++i) {
            ZrSessionItem *item = table->getSessionItemAt(i);
            while (!item->getIsFree())
                item->release();
        }
    }
    return true;
}

bool ZrSession::createSession(const ZrString &userSign, int userId, ZrSqlDatabase &database)
{
    m_userId = userId;
    m_userSign = userSign.toUpper();
    delete m_user;
    m_user = new ZrUserAndGroup::ZrUser(userId, &database);
    m_userGroup = ZrRights::GetUserGroup(userId, &database).value_or(0);
    if (!m_groupListener) {
        m_groupListener = new ZrSqlEvents(database, this);
        connect(m_groupListener, &ZrSqlEvents::eventRaised, this, &ZrSession::handleUserGroupChange);
    }
    handleUserGroupChange(QString(), 0);
    const bool joined = joinTable();
    if (m_user)
        m_user->loadFromDatabase(ZrUserAndGroup::InfoAll);
    return joined;
}

// The table handle ends here, before the user loads its data.
bool ZrSession::joinTable()
{
    std::shared_ptr<ZrSessionInfo> table = sessionInfo();
    if (!table)
        return false;
    if (ZrSessionItem *item = table->findSessionItem(m_configFile, m_userSign, m_userId)) {
        item->addRef();
        return true;
    }
    return table->createNewSessionItem(m_configFile, m_userSign, m_userId, m_applicationName);
}

void ZrSession::handleUserGroupChange(QString, int)
{
    m_permissionGroups = ZrRights::GetUserGroups(m_userId, static_cast<ZrSqlDatabase *>(nullptr));
    m_groupListener->clear();
    QStringList ids;
    for (int group : qAsConst(m_permissionGroups)) {
        m_groupListener->add(QStringLiteral("add_group_hierarchie_%1").arg(group));
        ids.append(QString::number(group));
    }
    // An empty IN list is no valid SQL: without groups only rows without a right pass.
    if (ids.isEmpty())
        m_groupCondition = QStringLiteral("(%2id_right is null)");
    else
        m_groupCondition = QStringLiteral("(%2id_right is null or %2id_right in (%1))").arg(ids.join(QLatin1Char(',')));
}

QString ZrSession::getUserGroupsSql(const QString &alias) const
{
    QString condition = m_groupCondition;
    return condition.replace(QStringLiteral("%2"), alias.isEmpty() ? QString() : alias + QLatin1Char('.'));
}

void ZrSession::addUserPermissionGroup(int group)
{
    if (!m_permissionGroups.contains(group))
        m_permissionGroups.append(group);
}

void ZrSession::checkLostSessions()
{
    ZrSqlDatabase &database = requireDataConnection();
    const ZrSessionsExcludingCurrent candidates(
        databaseSessionId(),
        std::make_shared<ZrSessionsFromSql>(userId(), QCoreApplication::applicationName(), database));
    m_lostSessions = candidates.sessionIds();
    if (m_lostSessions.isEmpty())
        return;
    m_pongListener = new ZrSqlEvents(database, this);
    connect(m_pongListener, &ZrSqlEvents::eventRaised, this, &ZrSession::handlePongRespond);
    for (int id : qAsConst(m_lostSessions))
        m_pongListener->add(QStringLiteral("SessionPong_%1").arg(id));
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("execute procedure post_db_event(?)"));
    for (int id : qAsConst(m_lostSessions))
        statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(QStringLiteral("SessionPing_%1").arg(id)));
    transaction.commitWaiting();
    QTimer::singleShot(PingTimeout, this, &ZrSession::checkSessionStatus);
}

void ZrSession::handlePongRespond(QString aEventName, int)
{
    const int separator = aEventName.lastIndexOf(QLatin1Char('_'));
    if (separator < 0)
        return;
    const int id = aEventName.mid(separator + 1).toInt();
    if (id < 1)
        return;
    const int index = m_lostSessions.indexOf(id);
    if (index >= 0)
        m_lostSessions[index] = -id;
}

void ZrSession::checkSessionStatus()
{
    delete m_pongListener;
    m_pongListener = nullptr;
    if (m_lostSessions.isEmpty())
        return;
    ZrSqlDatabase &database = requireDataConnection();
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("DELETE FROM sys_logins WHERE id = ?"));
    for (int id : qAsConst(m_lostSessions)) {
        if (id > 0)
            statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(id));
    }
    transaction.commitWaiting();
    m_lostSessions.clear();
}

void ZrSession::deleteObject()
{
    delete this;
}

int ZrSession::userId() const
{
    const ZrCorvellaDatabase *database = dataConnection();
    return database ? database->userId() : 0;
}

void ZrSession::userSign(ZrString &out)
{
    if (std::shared_ptr<ZrSessionItem> item = currentSession())
        out = item->getUserSign();
}

int ZrSession::databaseSessionId()
{
    const ZrCorvellaDatabase *database = dataConnection();
    return database ? database->sessionId() : 0;
}

void ZrSession::applicationName(ZrString &out)
{
    if (std::shared_ptr<ZrSessionItem> item = currentSession())
        out = item->getApplicationName();
}

void ZrSession::hostId(ZrString &out, bool terminalServerAware)
{
    out = GetHostId(terminalServerAware);
    if (terminalServerAware)
        return;
    ZrSqlDatabase &database = requireDataConnection();
    bool known = false;
    {
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(database, transaction);
        statement.prepareWaiting(QStringLiteral("select id from sys_workstations where hostid = ?"));
        statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(QString(out)));
        ZrSqlVariantList row;
        known = statement.fetchRow(row);
        transaction.commitWaiting();
    }
    if (known)
        return;
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("select gen_id(sys_workstations_gen, 1) from rdb$database"));
    statement.executeWaiting();
    ZrSqlVariantList row;
    statement.fetchRow(row);
    const int id = row.at(0).asInt32(0);
    statement.prepareWaiting(QStringLiteral("insert into sys_workstations (id, name, hostid) values(?, ?, ?)"));
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(id) << ZrSqlVariant(QString(GetHostName()))
                                                << ZrSqlVariant(QString(out)));
    transaction.commitWaiting();
}

int ZrSession::refCount()
{
    std::shared_ptr<ZrSessionItem> item = currentSession();
    return item ? item->refCount() : 0;
}

// Sources of session ids

ZrSessions::~ZrSessions() = default;

ZrSessionsFromSql::ZrSessionsFromSql(int userId, const QString &program, ZrSqlDatabase &database)
    : m_userId(userId)
    , m_program(program)
    , m_database(database)
{
}

QList<int> ZrSessionsFromSql::sessionIds() const
{
    QList<int> ids;
    ZrSqlTransaction transaction(m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(m_database, transaction);
    statement.prepareWaiting(QStringLiteral("SELECT id FROM sys_logins WHERE id_user=? AND program=?"));
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(m_userId) << ZrSqlVariant(m_program));
    ZrSqlVariantList row;
    while (statement.fetchRow(row))
        ids.append(row.at(0).asInt32(0));
    transaction.commitWaiting();
    return ids;
}

ZrSessionsExcludingCurrent::ZrSessionsExcludingCurrent(int currentSessionId, std::shared_ptr<ZrSessions> inner)
    : m_currentSessionId(currentSessionId)
    , m_inner(std::move(inner))
{
}

QList<int> ZrSessionsExcludingCurrent::sessionIds() const
{
    QList<int> ids;
    for (int id : m_inner->sessionIds()) {
        if (id != m_currentSessionId)
            ids.append(id);
    }
    return ids;
}
