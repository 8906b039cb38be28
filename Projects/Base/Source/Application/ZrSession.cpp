/*
 * Keeps a table of logins that one user's programs share through a memory segment guarded by a
 * file lock, or a table private to the process when sharing fails. Table access goes through
 * sessionInfo, whose handle holds the lock until its last copy ends; createSession joins or opens
 * a slot and the destructor leaves it. The session also keeps the user's permission groups and the
 * SQL condition built from them, refreshed by database events. Separately, checkLostSessions pings
 * other logins of the same user and program, and checkSessionStatus deletes the rows of those that
 * stayed silent.
 */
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
#include "ZrSystemInfo.h"
#include "ZrUser.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZR_IMPLEMENT_CLASSINFO(ZrSession, nullptr)

namespace {

constexpr int TableSize = 8512;
// Milliseconds for QTimer: logins have 6 seconds to answer a ping before their rows are deleted.
constexpr int PingTimeout = 6000;

// Behind the table the segment keeps, per slot, the process ids of the programs that joined it,
// so that a slot whose programs all ended (a crash leaves the segment behind) is dropped.
constexpr int HoldersPerSlot = 32;
// An entry of 0 is unused. A process that joins a slot twice has two entries, one for each
// reference it took.
struct SlotHolders
{
    qint32 pids[ZrSessionInfo::ItemCount][HoldersPerSlot];
};
// Each program computes this for itself, so programs that share a segment must agree on the
// layout; segmentIsOwn turns down a smaller segment.
constexpr int SegmentSize = TableSize + int(sizeof(SlotHolders));

// Null both without a connection and when the connection is of another type; the callers here then
// answer 0.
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

// The pointer must be the start of a block of SegmentSize bytes, shared or private, because the
// holders begin TableSize bytes after it.
SlotHolders &holdersOf(void *table)
{
    return *reinterpret_cast<SlotHolders *>(static_cast<char *>(table) + TableSize);
}

// Another user's process under a reused id is not the program that wrote the slot.
bool processLives(qint32 pid)
{
    // Signal 0 delivers nothing and only tests whether the process can be signalled. The check for
    // a positive id matters because kill takes 0 and negative numbers as process groups.
    return pid > 0 && ::kill(pid, 0) == 0;
}

void addHolder(SlotHolders &holders, int slot, qint32 pid)
{
    for (qint32 &entry : holders.pids[slot]) {
        if (entry == 0) {
            entry = pid;
            return;
        }
    }
    // A full list keeps the join uncounted here: the slot is then never taken for stale.
}

// Clears a single entry even if the process has several, to match the one reference given back.
void removeHolder(SlotHolders &holders, int slot, qint32 pid)
{
    for (qint32 &entry : holders.pids[slot]) {
        if (entry == pid) {
            entry = 0;
            return;
        }
    }
}

} // namespace

ZrSession::ZrSession(const ZrString &configFile, const ZrString &applicationName, const ZrString &instanceKey)
    : m_configFile(configFile.toUpper())
    , m_applicationName(applicationName)
{
    // The holder lists start at offset TableSize, so a table of any other size would overlap them
    // or leave a gap.
    static_assert(sizeof(ZrSessionInfo) == TableSize, "the shared table's size");
    // The table is the user's own: its key and lock lie in the user's private run-time folder,
    // where no other account can make or open them.
    const std::optional<QString> folder = ZrSystemInfo::privateRuntimeFolder(QStringLiteral("zr-session"));
    if (!folder) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrSession::ZrSession",
               QStringLiteral("no private folder for the session table, logins are not shared"));
        usePrivateTable();
        return;
    }
    const QString key = *folder + QStringLiteral("/ZRSESSION%1").arg(instanceKey);
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs this one starts.
    // O_NOFOLLOW makes the open fail if the name is a symbolic link.
    m_lockFile = ::open(QFile::encodeName(key + QStringLiteral(".lock")).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFile < 0) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrSession::ZrSession",
               QStringLiteral("the session table's lock cannot be opened, logins are not shared. File: %1, Error: %2")
                   .arg(key + QStringLiteral(".lock"), QString::fromLocal8Bit(std::strerror(errno))));
        usePrivateTable();
        return;
    }
    m_sharedMemory.setNativeKey(key);
    if (!createSharedMemory())
        usePrivateTable();
}

ZrSession::~ZrSession()
{
    // A private table needs no leaving, as no other process counts on it.
    if (m_sharedMemory.isAttached()) {
        if (std::shared_ptr<ZrSessionInfo> table = sessionInfo()) {
            ZrSessionItem *item = table->getSessionItemAt(m_slot);
            // Kept to see after closeSessionItem whether this very slot lost a reference; only
            // then is the process id taken off its list.
            const int before = item ? item->refCount() : 0;
            table->closeSessionItem(m_configFile, m_userSign, m_userId);
            // A slot this program did not release (the session manager's) stays until its
            // process id no longer lives.
            if (item && item->refCount() < before)
                removeHolder(holdersOf(m_sharedMemory.data()), m_slot, qint32(::getpid()));
        } else {
            ZR_LOG(s_logger, ZrLogger::Critical, "ZrSession::~ZrSession",
                   QStringLiteral("failed to get lock for shared memory: error: %1, errorString: \"%2\""),
                   int(m_sharedMemory.error()), m_sharedMemory.errorString());
        }
        // Under the lock, so that no program attaches while the last one removes the segment.
        const bool locked = lockTable();
        // The segment is detached even when the lock could not be had; only the unlocking depends
        // on it.
        const bool detached = m_sharedMemory.detach();
        if (locked)
            unlockTable();
        if (!detached)
            ZrCritical(nullptr, QString(), m_sharedMemory.errorString(), Zr::Ok, Zr::Ok);
    }
    if (m_lockFile >= 0)
        ::close(m_lockFile);
    delete m_user;
}

bool ZrSession::lockTable()
{
    // Waits until the exclusive lock is free, and starts again when a signal interrupts the wait.
    // The lock belongs to the open file, so a second call through the same descriptor does not
    // block, and one unlockTable ends it for both. That is why sessionInfo shares one handle
    // instead of locking again.
    if (m_lockFile < 0)
        return false;
    int result;
    do {
        result = ::flock(m_lockFile, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

void ZrSession::unlockTable()
{
    ::flock(m_lockFile, LOCK_UN);
}

// A segment at the key that another account made, or that others may open, is not used.
bool ZrSession::segmentIsOwn()
{
    // Path and 'Q' must give the same System V key that QSharedMemory derives from its native key,
    // or another segment would be examined. shmget with size 0 and no flags looks up an existing
    // segment and creates none.
    const key_t key = ::ftok(QFile::encodeName(m_sharedMemory.nativeKey()).constData(), 'Q');
    const int id = key == -1 ? -1 : ::shmget(key, 0, 0);
    struct shmid_ds status = {};
    if (id == -1 || ::shmctl(id, IPC_STAT, &status) != 0)
        return false;
    // Owner and creator must both be the effective user, and group and others may have no
    // permission bits: mode 0600 passes, 0640 fails because 0640 & 077 is 040. The size check
    // ensures that the holder lists fit in the segment.
    return status.shm_perm.uid == ::geteuid() && status.shm_perm.cuid == ::geteuid()
        && (status.shm_perm.mode & 077) == 0 && m_sharedMemory.size() >= SegmentSize;
}

// Attaches to the segment or creates it, and returns true only if the result passes segmentIsOwn.
// The lock spans finding, creating and filling, so no other program that takes it can meet a
// half-built table.
bool ZrSession::createSharedMemory()
{
    if (!lockTable()) {
        // Saved first, because the calls made for logging may change errno.
        const int error = errno;
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrSession::createSharedMemory",
               QStringLiteral("the session table cannot be locked, logins are not shared. Error: %1"),
               QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    // Attached first: with a native key the shared memory cannot attach after a failed create.
    if (!m_sharedMemory.attach(QSharedMemory::ReadWrite)) {
        // Only a missing segment leads on to creating one; any other error ends the attempt and
        // the caller turns to the private table.
        if (m_sharedMemory.error() != QSharedMemory::NotFound) {
            // Unlocked before the error is reported, so other programs need not wait on the lock
            // meanwhile.
            unlockTable();
            ZR_LOG(s_logger, ZrLogger::Critical, "ZrSession::createSharedMemory",
                   QStringLiteral("the session table cannot be opened, logins are not shared: %1"),
                   m_sharedMemory.errorString());
            ZrCritical(nullptr, QString(), m_sharedMemory.errorString(), Zr::Ok, Zr::Ok);
            return false;
        }
        if (!m_sharedMemory.create(SegmentSize, QSharedMemory::ReadWrite)) {
            unlockTable();
            ZR_LOG(s_logger, ZrLogger::Critical, "ZrSession::createSharedMemory",
                   QStringLiteral("the session table cannot be made, logins are not shared: %1"),
                   m_sharedMemory.errorString());
            return false;
        }
        // The zeros make every holder entry unused; the table object is then constructed in place
        // at the start of the segment.
        std::memset(m_sharedMemory.data(), 0, SegmentSize);
        new (m_sharedMemory.data()) ZrSessionInfo();
    }
    const bool own = segmentIsOwn();
    if (!own) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrSession::createSharedMemory",
               QStringLiteral("the session table at %1 is not this user's own, logins are not shared")
                   .arg(m_sharedMemory.nativeKey()));
        m_sharedMemory.detach();
    }
    unlockTable();
    return own;
}

void ZrSession::usePrivateTable()
{
    static_assert(std::is_trivially_destructible<ZrSessionInfo>::value, "the table is freed without its destructor");
    // The trailing parentheses zero the block, so the holder lists start out empty as they do in a
    // new shared segment.
    m_privateTable.reset(new char[SegmentSize]());
    new (m_privateTable.get()) ZrSessionInfo();
}

void *ZrSession::tableData()
{
    return m_privateTable ? static_cast<void *>(m_privateTable.get()) : m_sharedMemory.data();
}

// Gives back the references of processes that ended without leaving. With holders 100, 200 and 300
// and only 200 gone, that entry becomes 0 and the item is released once. The caller must hold the
// table lock. Lists of free slots are wiped so that the next login in the slot does not inherit
// old process ids.
void ZrSession::dropStaleSlots(ZrSessionInfo &table)
{
    SlotHolders &holders = holdersOf(tableData());
    for (int slot = 0; slot < ZrSessionInfo::ItemCount; ++slot) {
        ZrSessionItem *item = table.getSessionItemAt(slot);
        for (qint32 &pid : holders.pids[slot]) {
            if (pid == 0 || processLives(pid))
                continue;
            // pid is a reference into the table, so this clears the entry itself and the same
            // ended process is not released again on the next pass.
            pid = 0;
            if (!item->getIsFree()) {
                ZR_LOG(s_logger, ZrLogger::Info, "ZrSession::dropStaleSlots",
                       QStringLiteral("a program of login %1 ended without leaving it, slot %2").arg(item->getUserSign()).arg(slot));
                item->release();
            }
        }
        // A free slot has no holders (the session list may have cleared it).
        if (item->getIsFree())
            std::fill(std::begin(holders.pids[slot]), std::end(holders.pids[slot]), 0);
    }
}

std::shared_ptr<ZrSessionInfo> ZrSession::sessionInfo()
{
    // While any handle is alive, nested calls get that same handle. A second one with its own
    // unlocking would free the lock as soon as the inner call ended, with the outer caller still
    // at work. The result is null when the segment is not attached or the lock fails.
    if (std::shared_ptr<ZrSessionInfo> cached = m_tableHandle.lock())
        return cached;
    if (m_privateTable) {
        // No other program sees it: there is nothing to lock.
        std::shared_ptr<ZrSessionInfo> handle(static_cast<ZrSessionInfo *>(tableData()), [](ZrSessionInfo *) {});
        m_tableHandle = handle;
        return handle;
    }
    if (!m_sharedMemory.isAttached() || !lockTable())
        return std::shared_ptr<ZrSessionInfo>();
    auto *table = static_cast<ZrSessionInfo *>(m_sharedMemory.data());
    // Runs whenever the lock is newly taken, so lookups and counts do not include logins whose
    // recorded programs have all ended.
    dropStaleSlots(*table);
    // The deleter frees no memory, it only unlocks. It uses this object, so no handle may outlive
    // the session.
    std::shared_ptr<ZrSessionInfo> handle(table, [this](ZrSessionInfo *) { unlockTable(); });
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
    // Points at the item but shares ownership of the table handle, so the lock stays held for as
    // long as the caller keeps the result. Hold it briefly.
    return std::shared_ptr<ZrSessionItem>(table, item);
}

bool ZrSession::hasSession()
{
    std::shared_ptr<ZrSessionInfo> table = sessionInfo();
    // Searches by configuration file alone, so a login of any user with that file counts.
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
            // Releases on behalf of all holders, running programs included, until the slot is
            // free. The dropStaleSlots call after the loop then empties the holder lists of the
            // freed slots.
            while (!item->getIsFree())
                item->release();
        }
        dropStaleSlots(*table);
    }
    return true;
}

bool ZrSession::createSession(const ZrString &userSign, int userId, ZrSqlDatabase &database)
{
    // Number and upper-case sign are set before joinTable, which searches the table by them
    // together with the configuration file.
    m_userId = userId;
    m_userSign = userSign.toUpper();
    delete m_user;
    m_user = new ZrUserAndGroup::ZrUser(userId, &database);
    m_userGroup = ZrRights::GetUserGroup(userId, &database).value_or(0);
    // Created once; a later login reuses the listener, since handleUserGroupChange clears its
    // names and adds the new ones.
    if (!m_groupListener) {
        m_groupListener = new ZrSqlEvents(database, this);
        connect(m_groupListener, &ZrSqlEvents::eventRaised, this, &ZrSession::handleUserGroupChange);
    }
    // Called directly for the first fill; both arguments are ignored.
    handleUserGroupChange(QString(), 0);
    const bool joined = joinTable();
    if (m_user)
        m_user->loadFromDatabase(ZrUserAndGroup::InfoAll);
    // False means that no slot was joined; the user object and the groups are set up all the same.
    return joined;
}

// The table handle ends here, before the user loads its data.
bool ZrSession::joinTable()
{
    std::shared_ptr<ZrSessionInfo> table = sessionInfo();
    if (!table)
        return false;
    int slot = -1;
    // Another program already has this login open, so it is shared with one more reference. The
    // slot number is the distance from the first item: the third item gives 2.
    if (ZrSessionItem *item = table->findSessionItem(m_configFile, m_userSign, m_userId)) {
        item->addRef();
        slot = int(item - table->getSessionItemAt(0));
    } else {
        // Read before the item is created, as the creation takes the free slot. The lock held
        // through table keeps other programs from taking it in between.
        slot = table->freeSessionItemIndex();
        if (!table->createNewSessionItem(m_configFile, m_userSign, m_userId, m_applicationName))
            return false;
    }
    // Recorded only after the join succeeded, so each entry stands for a reference that was taken.
    // m_slot tells the destructor where to look for it.
    addHolder(holdersOf(tableData()), slot, qint32(::getpid()));
    m_slot = slot;
    return true;
}

void ZrSession::handleUserGroupChange(QString, int)
{
    m_permissionGroups = ZrRights::GetUserGroups(m_userId, static_cast<ZrSqlDatabase *>(nullptr));
    // Old subscriptions go first, so events of groups the user has left no longer arrive.
    m_groupListener->clear();
    // For groups 3 and 8 the condition becomes "(%2id_right is null or %2id_right in (3,8))". arg
    // replaces only %1, the lowest marker, and leaves %2 for getUserGroupsSql.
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
    // A copy, because replace works in place and the stored template must keep its markers. Alias
    // "a" gives "a.id_right"; an empty alias gives plain "id_right".
    QString condition = m_groupCondition;
    return condition.replace(QStringLiteral("%2"), alias.isEmpty() ? QString() : alias + QLatin1Char('.'));
}

void ZrSession::addUserPermissionGroup(int group)
{
    // Held in memory alone: the next handleUserGroupChange replaces the list with the groups it
    // reads.
    if (!m_permissionGroups.contains(group))
        m_permissionGroups.append(group);
}

void ZrSession::checkLostSessions()
{
    ZrSqlDatabase &database = requireDataConnection();
    const ZrSessionsExcludingCurrent candidates(
        databaseSessionId(),
        std::make_shared<ZrSessionsFromSql>(userId(), QCoreApplication::applicationName(), database));
    // Every other login row of this user and program is a suspect until it answers. Without any,
    // no listener or timer is started.
    m_lostSessions = candidates.sessionIds();
    if (m_lostSessions.isEmpty())
        return;
    // Listening starts before the pings go out, otherwise a quick answer could be missed.
    m_pongListener = new ZrSqlEvents(database, this);
    connect(m_pongListener, &ZrSqlEvents::eventRaised, this, &ZrSession::handlePongRespond);
    for (int id : qAsConst(m_lostSessions))
        m_pongListener->add(QStringLiteral("SessionPong_%1").arg(id));
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("execute procedure post_db_event(?)"));
    for (int id : qAsConst(m_lostSessions))
        statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(QStringLiteral("SessionPing_%1").arg(id)));
    // Committed before the timer starts, so the waiting time does not include sending the pings.
    transaction.commitWaiting();
    QTimer::singleShot(PingTimeout, this, &ZrSession::checkSessionStatus);
}

void ZrSession::handlePongRespond(QString aEventName, int)
{
    const int separator = aEventName.lastIndexOf(QLatin1Char('_'));
    if (separator < 0)
        return;
    const int id = aEventName.mid(separator + 1).toInt();
    // toInt gives 0 for text that is no number, so such names are refused here as well.
    if (id < 1)
        return;
    const int index = m_lostSessions.indexOf(id);
    // A negative id marks a login that answered: "SessionPong_42" turns 42 into -42. A second
    // answer no longer finds 42 and changes nothing.
    if (index >= 0)
        m_lostSessions[index] = -id;
}

void ZrSession::checkSessionStatus()
{
    // The listener goes first, as later answers no longer count.
    delete m_pongListener;
    m_pongListener = nullptr;
    if (m_lostSessions.isEmpty())
        return;
    ZrSqlDatabase &database = requireDataConnection();
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("DELETE FROM sys_logins WHERE id = ?"));
    for (int id : qAsConst(m_lostSessions)) {
        // Only silent logins are still positive: of 42 and -57, row 42 is deleted and row 57
        // stays.
        if (id > 0)
            statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(id));
    }
    transaction.commitWaiting();
    m_lostSessions.clear();
}

void ZrSession::deleteObject()
{
    // The session must have been made with new, and neither it nor a table handle may be used
    // afterwards.
    delete this;
}

int ZrSession::userId() const
{
    // Comes from the database connection, not from the m_userId that createSession stores; it is 0
    // without a fitting connection.
    const ZrCorvellaDatabase *database = dataConnection();
    return database ? database->userId() : 0;
}

void ZrSession::userSign(ZrString &out)
{
    // Without a current session out keeps the value the caller gave it. The table lock ends with
    // the if statement.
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

// Returns the host id and, unless terminalServerAware is set, also makes sure that
// sys_workstations has a row for it. That second part needs a data connection and throws without
// one.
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
    // The block above has closed its read transaction, so a write transaction is opened only for a
    // host that is not yet listed.
    if (known)
        return;
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    // gen_id advances the generator by one and returns the new value. Generators work outside
    // transactions, so programs running at the same time draw different ids; rdb$database serves
    // as a one-row source.
    statement.prepareWaiting(QStringLiteral("select gen_id(sys_workstations_gen, 1) from rdb$database"));
    statement.executeWaiting();
    ZrSqlVariantList row;
    statement.fetchRow(row);
    // Read before the same statement object is prepared again for the insert.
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
    // Both user and program must match, so logins of the user's other programs are not pinged or
    // deleted.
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

// Wraps another source and leaves out one id, so checkLostSessions does not ping or delete its own
// login: with current id 12, the inner list 9, 12, 15 becomes 9, 15.
QList<int> ZrSessionsExcludingCurrent::sessionIds() const
{
    QList<int> ids;
    for (int id : m_inner->sessionIds()) {
        if (id != m_currentSessionId)
            ids.append(id);
    }
    return ids;
}
