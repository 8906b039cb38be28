/*
 * Keeps record locks as rows of sys_rowlocks, written by lock() and Lock(), removed by unlock()
 * and UnLock(), and looked up by isLocked(). An object remembers the one row it wrote in m_lockId
 * and m_refId, while the static pair keeps nothing and works by login and type. Both ways of
 * locking go through CheckSession first, so that the login row exists before the lock row refers
 * to it. The isLockedNotify variants build on isLocked, show the holders in a window and, if the
 * user agrees, pass the lock ids to the global lock object as unlock requests.
 */
#include "ZrLockObject.h"

#include "ZrApplication.h"
#include "ZrApplicationImpl.h"
#include "ZrBaseWindow.h"
#include "ZrCommandWindow.h"
#include "ZrGlobalLockObject.h"
#include "ZrISession.h"
#include "ZrIcon.h"
#include "ZrLogger.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <functional>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Firebird refuses longer IN lists.
constexpr int MaxInList = 1500;

// The translation context is fixed to ZrGlobalLockObject, so the texts of this code must be kept
// under that context; with another one the lookup falls back to the untranslated text.
QString tr(const char *text)
{
    return QCoreApplication::translate("ZrGlobalLockObject", text);
}

// Builds the marks for an IN list, so ids travel as bound parameters and not as SQL text: 3 gives
// "?,?,?". A count of 0 gives an empty string, which would make "in ()" invalid SQL, so callers
// make sure they have at least one id.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// The positions follow the column order of LockSelect: id, login, row, type, user, time. Change
// both together. The user comes from a left join and is null when the login row is gone, which is
// read as 0.
ZrLockInfo readLock(const ZrSqlVariantList &row)
{
    ZrLockInfo info;
    info.id = row.at(0).asInt32(0);
    info.loginId = row.at(1).asInt32(0);
    info.refId = row.at(2).asInt32(0);
    info.lockType = static_cast<ZrLockTypes>(row.at(3).asInt16(0));
    info.userId = row.at(4).asInt32(0);
    info.lockTime = ZrDateTime(row.at(5).asDateTime());
    return info;
}

// A missing connection and one that is not a ZrCorvellaDatabase both end in 0, because
// qobject_cast passes null through.
int currentUserId()
{
    if (auto *database = qobject_cast<ZrCorvellaDatabase *>(GetDatabaseData()))
        return database->userId();
    return 0;
}

// The login of the current session, 0 without one.
int sessionLoginId()
{
    ZrApplicationImpl *application = ZrApplicationImpl::instance();
    ZrISession *session = application ? application->session() : nullptr;
    return session ? session->databaseSessionId() : 0;
}

// Blocks until the user answers. The callers that ask a question take a result of 1 as consent and
// add the agreeing button first, so the order of their addButton calls matters.
int runNotice(ZrCommandWindow &window)
{
    return window.execute(nullptr, ZrBaseWindow::wpParentCenter);
}

// Ends in an open "where ", to which each caller appends its condition. The left join keeps locks
// whose login row is missing; an inner join would make such rows look unlocked.
const char *const LockSelect = "select r.id, r.id_login, r.id_ref, r.locktype, l.id_user, r.locktime from sys_rowlocks r "
                               "left join sys_logins l on l.id=r.id_login where ";

} // namespace

ZrLockObject::ZrLockObject()
    : ZrLockObject(LockNone)
{
}

// The global object stores the address of this object, so each constructor has to register and the
// destructor has to unregister.
ZrLockObject::ZrLockObject(ZrLockTypes type)
    : m_lockType(type)
{
    ZrGlobalLockObject::instance()->registerLockObject(this);
}

ZrLockObject::ZrLockObject(const ZrLockObject &other)
    : m_lockType(other.m_lockType)
    , m_ignoreSelfLock(other.m_ignoreSelfLock)
{
    ZrGlobalLockObject::instance()->registerLockObject(this);
}

// The old lock is released before the settings change. If unlock() throws, the object keeps its
// lock, type and self-lock setting as they were.
ZrLockObject &ZrLockObject::operator=(const ZrLockObject &other)
{
    if (this != &other) {
        unlock();
        m_lockType = other.m_lockType;
        m_ignoreSelfLock = other.m_ignoreSelfLock;
    }
    return *this;
}

// Unregistering comes first, so the global object is told to drop the pointer even when the
// release fails. An exception leaving a destructor would end the program, and unlock() throws
// without a connection, so the error is only logged. The log can still name the lock because
// unlock() clears m_lockId last.
ZrLockObject::~ZrLockObject()
{
    ZrGlobalLockObject::instance()->unregisterLockObject(this);
    try {
        unlock();
    } catch (const std::exception &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrLockObject::~ZrLockObject", QStringLiteral("Lock: %1, Error: %2"),
               m_lockId, QString::fromUtf8(error.what()));
    }
}

// The type is stored in the lock row when it is inserted, so a held lock cannot simply take on the
// new type. It is given up, and the caller has to call lock() again.
void ZrLockObject::setLockType(ZrLockTypes type)
{
    if (m_lockId != 0)
        unlock();
    m_lockType = type;
}

// Makes sure that sys_logins has a row for loginId, adding one for the current user and
// workstation if it is gone. Lock queries find the holder's user through that row. Returns false
// for login 0 or when the insert fails, which is logged; an error in the select still throws. The
// caller's statement is prepared anew here, so the caller must prepare its own SQL after this
// call.
bool ZrLockObject::CheckSession(ZrSqlTransaction &transaction, ZrSqlStatement &statement, int loginId)
{
    if (loginId == 0)
        return false;
    statement.prepareWaiting(QStringLiteral("select id_user from sys_logins where id = ?"));
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(loginId));
    ZrSqlVariantList row;
    if (!statement.fetchRow(row)) {
        try {
            statement.prepareWaiting(QStringLiteral(
                "insert into sys_logins(id, id_user, logintime, id_workstation) values(?, ?, 'now', ?)"));
            statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(loginId) << ZrSqlVariant(ZrGetUserId())
                                                        << ZrSqlVariant(ZrGetWorkstationId()));
        } catch (const ZrSqlException &error) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrLockObject::CheckSession", QStringLiteral("Login: %1, Error: %2"),
                   loginId, QString::fromUtf8(error.what()));
            return false;
        }
    }
    // Committed apart from the lock itself, so a login row added here stays even if the following
    // insert into sys_rowlocks is refused.
    transaction.commitWaiting();
    return true;
}

// Does not look for locks held by others: a conflict shows here only if the database refuses the
// insert, which is logged and gives 0. Callers who need to know the holder ask isLocked or
// isLockedNotify beforehand.
int ZrLockObject::lock(int refId)
{
    // Asking again for the row already held returns the same id without touching the database. For
    // another row the old lock is released first, since the object can remember only one.
    if (refId == m_refId)
        return m_lockId;
    if (m_lockId != 0)
        unlock();
    ZrSqlDatabase *database = GetDatabaseData();
    auto *product = qobject_cast<ZrCorvellaDatabase *>(database);
    if (!product)
        return 0;
    m_lockId = database->genId(QStringLiteral("sys_rowlocks_gen"), 1);
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*database, transaction);
    // Nothing written is a failure like a failed insert: never a lock id without its row.
    if (!CheckSession(transaction, statement, product->sessionId()))
        return 0;
    statement.prepareWaiting(QStringLiteral("insert into sys_rowlocks(id, id_login, id_ref, locktype) values(?,?,?,?)"));
    try {
        statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(m_lockId) << ZrSqlVariant(product->sessionId())
                                                    << ZrSqlVariant(refId) << ZrSqlVariant(short(m_lockType)));
        transaction.commitWaiting();
    } catch (const ZrSqlException &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrLockObject::lock", QStringLiteral("Row: %1, Type: %2, Error: %3"), refId,
               int(m_lockType), QString::fromUtf8(error.what()));
        return 0;
    }
    // Set only after the commit, so the shortcut at the top never takes a row whose insert failed
    // for one that is already locked.
    m_refId = refId;
    return m_lockId;
}

// Deletes by lock id, so other locks on the same row or of the same type stay. Without a held lock
// it needs no connection and does nothing but reset the fields.
void ZrLockObject::unlock()
{
    if (m_lockId != 0) {
        ZrSqlDatabase *database = GetDatabaseData();
        // Returning quietly would lose the id while the row may still be in the table, so the
        // caller is told.
        if (!database)
            throw ZrSqlException(QStringLiteral("No data connection to release lock %1").arg(m_lockId));
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(*database, transaction);
        statement.executeWaiting(QStringLiteral("delete from sys_rowlocks where id=?"),
                                 ZrSqlVariantList() << ZrSqlVariant(m_lockId));
        transaction.commitWaiting();
    }
    // Reached only after the delete was committed. When it throws, the id is kept and unlock() can
    // be called again.
    m_refId = 0;
    m_lockId = 0;
}

// Takes the login from the application's session, not from the database object as lock() does.
// Nothing remembers the returned id here; the lock stays until UnLock() is called for its type or
// the row is deleted by other means.
int ZrLockObject::Lock(ZrLockTypes type, int refId)
{
    const int loginId = sessionLoginId();
    ZrSqlDatabase *database = GetDatabaseData();
    if (loginId == 0 || !database)
        return 0;
    const int lockId = database->genId(QStringLiteral("sys_rowlocks_gen"), 1);
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*database, transaction);
    if (!CheckSession(transaction, statement, loginId))
        return 0;
    try {
        statement.prepareWaiting(QStringLiteral("insert into sys_rowlocks(id,id_login,id_ref,locktype) Values(?,?,?,?)"));
        statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(lockId) << ZrSqlVariant(loginId)
                                                    << ZrSqlVariant(refId) << ZrSqlVariant(short(type)));
        transaction.commitWaiting();
    } catch (const ZrSqlException &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrLockObject::Lock", QStringLiteral("Row: %1, Type: %2, Error: %3"), refId,
               int(type), QString::fromUtf8(error.what()));
        return 0;
    }
    return lockId;
}

// Removes every lock of this type under the session's login, whichever rows they are for. After
// Lock(LockProject, 7) and Lock(LockProject, 9), one UnLock(LockProject) drops both, along with
// any that a ZrLockObject took under the same login id. True means that the delete was committed,
// even if no row matched.
bool ZrLockObject::UnLock(ZrLockTypes type)
{
    const int loginId = sessionLoginId();
    ZrSqlDatabase *database = GetDatabaseData();
    if (loginId == 0 || !database)
        return false;
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*database, transaction);
    statement.executeWaiting(QStringLiteral("delete from sys_rowlocks where id_login=? and locktype=?"),
                             ZrSqlVariantList() << ZrSqlVariant(loginId) << ZrSqlVariant(short(type)));
    transaction.commitWaiting();
    return true;
}

// Any login's lock counts, including one of the caller's own. Only the first row found is read,
// and info is left untouched when the result is false. No connection also gives false, so false
// does not prove that the row is free.
bool ZrLockObject::isLocked(int refId, ZrLockInfo *info) const
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        return false;
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*database, transaction);
    statement.executeWaiting(QString::fromLatin1(LockSelect) + QStringLiteral("r.id_ref=? and r.locktype=?"),
                             ZrSqlVariantList() << ZrSqlVariant(refId) << ZrSqlVariant(short(m_lockType)));
    ZrSqlVariantList row;
    if (!statement.fetchRow(row))
        return false;
    if (info)
        *info = readLock(row);
    return true;
}

// Adds to infos without clearing it first, keyed by refId. If a row has several locks of this
// type, the one fetched last stays in the map.
bool ZrLockObject::isLocked(const QList<int> &refIds, QMap<int, ZrLockInfo> *infos) const
{
    if (refIds.isEmpty()) {
        qDebug() << "ZrLockObject::isLocked(QList, QMap), list of ids is empty!!!";
        return false;
    }
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        return false;
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*database, transaction);
    bool found = false;
    // Each round binds at most MaxInList ids plus the type: 3200 ids make three queries with 1500,
    // 1500 and 200 marks. mid() cuts the last chunk to what is left.
    for (int from = 0; from < refIds.size(); from += MaxInList) {
        const QList<int> chunk = refIds.mid(from, MaxInList);
        ZrSqlVariantList params;
        for (int id : chunk)
            params << ZrSqlVariant(id);
        params << ZrSqlVariant(short(m_lockType));
        statement.executeWaiting(QString::fromLatin1(LockSelect)
                                     + QStringLiteral("r.id_ref in (%1) and r.locktype=?").arg(placeholders(chunk.size())),
                                 params);
        ZrSqlVariantList row;
        while (statement.fetchRow(row)) {
            found = true;
            if (infos) {
                const ZrLockInfo info = readLock(row);
                infos->insert(info.refId, info);
            }
        }
    }
    return found;
}

// Returns true for a locked row whatever the user answers; the answer only decides whether an
// unlock request is sent. The caller must therefore still treat the row as locked.
bool ZrLockObject::isLockedNotify(int refId, ZrLockInfo *info) const
{
    ZrLockInfo found;
    if (!isLocked(refId, &found))
        return false;
    ZrCommandWindow window;
    window.setCaption(tr("Dataset locked"));
    // Compares users, not logins. If user 12 is logged in twice, a lock taken in one login is
    // reported in the other as held "by yourself", and no request is offered. With
    // m_ignoreSelfLock set this window is left out, but the result is still true.
    if (found.userId != currentUserId()) {
        QString name = tr("Unknown");
        {
            // The inner block ends the read transaction before the window opens, so it does not
            // stay open while the user thinks. The name remains "Unknown" if the user row is
            // missing.
            ZrSqlDatabase *database = GetDatabaseData();
            ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
            ZrSqlStatement statement(*database, transaction);
            statement.executeWaiting(QStringLiteral("select u.name from sys_users u where u.id=?"),
                                     ZrSqlVariantList() << ZrSqlVariant(found.userId));
            ZrSqlVariantList row;
            if (statement.fetchRow(row))
                name = row.at(0).asString();
        }
        // The description is built as markup, so the name is escaped to keep characters such as <
        // from being read as tags.
        window.setDescription(tr("The data set is currently locked for editing by the user <i>%1</i>. ").arg(name.toHtmlEscaped())
                                  + QStringLiteral("<br/>")
                                  + tr("Do you want to inform him that you would like to edit the data set? ")
                                  + QStringLiteral("<br/>")
                                  + tr("You would be notified automatically when the data set has been released."),
                              true);
        window.addButton(tr("Inform him now"), ZrIcon::FromStock(QStringLiteral("action_ok"), 16), QString(), true);
        window.addButton(tr("Do not inform him"), ZrIcon::FromStock(QStringLiteral("action_cancel"), 16), QString(), true);
        if (runNotice(window) == 1)
            ZrGlobalLockObject::instance()->registerUnlockRequest(found.id);
    } else if (!m_ignoreSelfLock) {
        window.setDescription(tr("The dataset is locked for editing by yourself."), true);
        window.addStockButton(ZrBaseWindow::sbOk, QString());
        runNotice(window);
    }
    if (info)
        *info = found;
    return true;
}

// Shows one window for all locked rows, with details for at most five of them. Unlike isLocked, it
// replaces the contents of infos, also when nothing is locked.
bool ZrLockObject::isLockedNotify(const QList<int> &refIds, QMap<int, ZrLockInfo> *infos) const
{
    QMap<int, ZrLockInfo> locked;
    if (!isLocked(refIds, &locked)) {
        if (infos)
            *infos = locked;
        return false;
    }
    QStringList lines;
    lines << tr("%1 of the selected entrys are locked from another user:").arg(locked.size());

    // QMap returns its keys in ascending order, so the details cover the five lowest ids. With 3,
    // 4, 8, 9, 12, 20 and 31 locked, 3 to 12 are described and the last line says "2 more...". The
    // limit of 5 appears here, in the grouping and in the last line, and has to be the same in all
    // of them.
    const QList<int> ids = locked.keys();
    const QMap<int, QString> descriptions = buildDescription(ids, 5);
    // Maps each holder to the rows to be listed under the name, so a user with several locks gets
    // a single heading.
    QMap<int, QList<int>> groups;
    for (int id : ids.mid(0, 5))
        groups[locked.value(id).userId].append(id);
    if (!groups.isEmpty()) {
        ZrSqlDatabase *database = GetDatabaseData();
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*database, transaction);
        ZrSqlVariantList params;
        for (int userId : groups.keys())
            params << ZrSqlVariant(userId);
        statement.executeWaiting(
            QStringLiteral("select u.id, u.name from sys_users u where u.id in (%1)").arg(placeholders(params.size())), params);
        ZrSqlVariantList row;
        while (statement.fetchRow(row)) {
            lines << QStringLiteral("<h3>%1:</h3>").arg(row.at(1).asString().toHtmlEscaped()) << QStringLiteral("<ul>");
            // An id without a description gives an empty list item, as happens for lock types that
            // buildDescription has no query for.
            for (int id : groups.value(row.at(0).asInt32(0)))
                lines << QStringLiteral("<li>") << descriptions.value(id).toHtmlEscaped() << QStringLiteral("</li>");
            lines << QStringLiteral("</ul>");
        }
    }
    if (locked.size() > 5)
        lines << QStringLiteral("<h4>") + tr("%1 more...").arg(locked.size() - 5) + QStringLiteral("</h4>");
    lines << QStringLiteral("<p>") + tr("Do you want to inform him that you would like to edit the data set? ")
                 + QStringLiteral("<br/>")
                 + tr("You would be notified automatically when the data set has been released.") + QStringLiteral("</p>");

    ZrCommandWindow window;
    window.setCaption(tr("Multiple rows locked"));
    window.setDescription(lines.join(QStringLiteral("\r\n")), true);
    window.addButton(tr("Notify user(s)"), ZrIcon::FromStock(QStringLiteral("action_ok"), 16), QString(), true);
    window.addButton(tr("Do not notify user(s)"), ZrIcon::FromStock(QStringLiteral("action_cancel"), 16), QString(), true);
    if (runNotice(window) == 1) {
        // Requests go out for all locked rows, not just the five described ones.
        for (const ZrLockInfo &info : qAsConst(locked))
            ZrGlobalLockObject::instance()->registerUnlockRequest(info.id);
    }
    if (infos)
        *infos = locked;
    return true;
}

// A single index gets the window that names the holder, other counts the summary. An empty list
// ends in isLocked, which returns false without a query. Afterwards the caller can go on with the
// indexes that are left.
bool ZrLockObject::isLockedNotify(QList<QModelIndex> &indexes, int role) const
{
    if (indexes.size() == 1) {
        const bool locked = isLockedNotify(indexes.first().data(role).toInt(), nullptr);
        if (locked)
            indexes.removeFirst();
        return locked;
    }
    QList<int> ids;
    // The lock results are keyed by row id, so this map leads back from an id to the index to
    // remove.
    QMap<int, QModelIndex> byId;
    for (const QModelIndex &index : qAsConst(indexes)) {
        const int id = index.data(role).toInt();
        ids << id;
        byId.insert(id, index);
    }
    QMap<int, ZrLockInfo> locked;
    const bool result = isLockedNotify(ids, &locked);
    for (auto it = locked.cbegin(); it != locked.cend(); ++it)
        indexes.removeOne(byId.value(it.key()));
    return result;
}

// The temporary object only carries the type. It takes no lock, so destroying it deletes no row,
// and its self-lock setting is the default, so the user's own locks are reported too.
bool ZrLockObject::isLockedNotify(QList<QModelIndex> &indexes, int role, ZrLockTypes type)
{
    const ZrLockObject object(type);
    return object.isLockedNotify(indexes, role);
}

// Returns a readable text per id for the first count ids, or for all of them if count is negative
// or larger than the list: 8 ids with count 5 give the first 5, 3 ids give all 3. Ids that the
// query does not find are absent from the map. The texts are plain, so whoever puts them into
// markup has to escape them.
QMap<int, QString> ZrLockObject::buildDescription(const QList<int> &refIds, int count) const
{
    QMap<int, QString> descriptions;
    const QList<int> ids = count < 0 || count > refIds.size() ? refIds : refIds.mid(0, count);
    ZrSqlDatabase *database = GetDatabaseData();
    if (ids.isEmpty() || !database)
        return descriptions;
    ZrSqlVariantList params;
    for (int id : ids)
        params << ZrSqlVariant(id);
    const QString in = placeholders(ids.size());
    const QString dateFormat = QStringLiteral("dd.MM.yyyy hh:mm");

    // Runs one query in its own read transaction and hands each row to take. The ids in params are
    // the only bound values, so the SQL must contain the IN list exactly once and no other marks.
    const auto run = [&](const QString &sql, const std::function<void(const ZrSqlVariantList &)> &take) {
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*database, transaction);
        statement.executeWaiting(sql, params);
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            take(row);
    };
    switch (m_lockType) {
    case LockHistoryEntry:
        run(QStringLiteral("select p.id, p.title, mg.name, sg.name, p.timecreated from add_protocol p join prot_maingroups mg "
                           "on (p.id_maingroup = mg.id) join prot_subgroups sg on (p.id_subgroup = sg.id) where p.id in (%1)")
                .arg(in),
            [&](const ZrSqlVariantList &row) {
                // The arguments are passed in one arg() call on purpose: it replaces all marks in
                // a single pass, so a title containing "%1" is left as it is. Chained calls would
                // fill it in.
                descriptions.insert(row.at(0).asInt32(0), QStringLiteral("%1 / %2 / %3 / %4")
                                                              .arg(row.at(2).asString(), row.at(3).asString(),
                                                                   row.at(1).asString(),
                                                                   row.at(4).asDateTime().toString(dateFormat)));
            });
        break;
    case LockCalendarEntry:
        // A calendar lock does not tell which table its id belongs to, so the tasks are tried
        // first and the events only if no task was found. Both queries have the same columns, with
        // the id last.
        for (const char *table : {"cal_todos", "cal_events"}) {
            run(QStringLiteral("select mg.name, sg.name, t.title, t.creationdate, t.id from %1 t join prot_maingroups mg on "
                               "(mg.id = t.id_maingroup) join prot_subgroups sg on (sg.id = t.id_subgroup) where t.id in (%2)")
                    .arg(QLatin1String(table), in),
                [&](const ZrSqlVariantList &row) {
                    descriptions.insert(row.at(4).asInt32(0), QStringLiteral("%1 / %2 / %3 / %4")
                                                                  .arg(row.at(0).asString(), row.at(1).asString(),
                                                                       row.at(2).asString(),
                                                                       row.at(3).asDateTime().toString(dateFormat)));
                });
            if (!descriptions.isEmpty())
                break;
        }
        break;
    case LockProject:
        run(QStringLiteral("select p.id, p.number, p.label, p.projectname from pj_project p where p.id in (%1)").arg(in),
            [&](const ZrSqlVariantList &row) {
                descriptions.insert(row.at(0).asInt32(0), QStringLiteral("%1 / %2 / %3")
                                                              .arg(row.at(1).asString(), row.at(2).asString(),
                                                                   row.at(3).asString()));
            });
        break;
    // Other lock types have no description, and the result is an empty map.
    default:
        break;
    }
    return descriptions;
}
