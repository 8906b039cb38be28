/*
 * Handles both sides of a lock conflict through database events. A program that wants a locked row
 * stores a request and waits for the event that reports the lock's deletion; a program that holds
 * locks hears of new requests and tells its user. Both kinds of event arrive in handleEvent, which
 * tells them apart by name. Notices run an event loop, so the lists of shown requests and pending
 * releases are updated before a notice opens.
 */
#include "ZrGlobalLockObject.h"

#include "ZrBaseWindow.h"
#include "ZrCommandWindow.h"
#include "ZrLockObject.h"
#include "ZrLogger.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>

template class ZrSingleton<ZrGlobalLockObject>;

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

constexpr int MaxInList = 1500;
const QString RequestEvent = QStringLiteral("sys_rowlocks_unlockrequest_insert");
// The lock id is appended, so each lock has an event of its own: lock 42 gives
// sys_rowlocks_delete_42.
const QString ReleasePrefix = QStringLiteral("sys_rowlocks_delete_");

QString tr(const char *text)
{
    return QCoreApplication::translate("ZrGlobalLockObject", text);
}

// A count of 3 gives "?,?,?". A count of 0 gives an empty text and so an invalid "in ()", which is
// why the callers rule out empty lists.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// The callers pass HTML, so text from the database must be escaped before it gets here.
void showNotice(const QString &caption, const QString &description)
{
    ZrCommandWindow window;
    window.setCaption(caption);
    window.setDescription(description, true);
    window.addStockButton(ZrBaseWindow::sbOk, QString());
    window.execute(nullptr, ZrBaseWindow::wpParentCenter);
}

} // namespace

ZrGlobalLockObject::ZrGlobalLockObject()
{
    // Without a connection the object still exists but refuses unlock requests. It need not catch
    // up later, because a new connection discards it and the next instance starts listening.
    if (ZrSqlDatabase *database = GetDatabaseData()) {
        m_events.init(*database);
        m_listening = true;
    }
    initConnect();
    // The slot takes only the name and drops the signal's number. It is connected before the event
    // is added, so an early event finds its receiver.
    connect(&m_events, SIGNAL(eventRaised(QString, int)), this, SLOT(handleEvent(QString)));
    if (m_listening)
        m_events.add(RequestEvent);
}

ZrGlobalLockObject::~ZrGlobalLockObject() = default;

void ZrGlobalLockObject::destroy()
{
    ZrDatabaseSingleton<ZrGlobalLockObject>::destroy();
}

// The list does not own the objects and their lock ids are read later, so an object must
// unregister before it is deleted. Registering twice needs unregistering twice.
void ZrGlobalLockObject::registerLockObject(ZrLockObject *object)
{
    m_lockObjects.append(object);
}

void ZrGlobalLockObject::unregisterLockObject(ZrLockObject *object)
{
    m_lockObjects.removeOne(object);
    // Uses the id the object reports now, so it must unregister while it still knows its lock.
    m_shownRequests.remove(object->lockId());
}

void ZrGlobalLockObject::registerUnlockRequest(int lockId)
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!m_listening || !database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrGlobalLockObject::registerUnlockRequest",
               QStringLiteral("No data connection, Lock: %1"), lockId);
        return;
    }
    const QString name = ReleasePrefix + QString::number(lockId);
    QStringList names;
    m_events.list(names);
    // The list of subscribed events also serves as the record of open requests: asking again for
    // the same lock stores no second request.
    if (names.contains(name))
        return;
    // Subscribed before the lock is read, so a release that follows the reading still raises an
    // event here.
    m_events.add(name);

    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*database, transaction);
    statement.executeWaiting(QStringLiteral("select r.id, r.id_login, r.id_ref, r.locktype, r.locktime, l.id_user from "
                                            "sys_rowlocks r join sys_logins l on (l.id = r.id_login) where r.id = ?"),
                             ZrSqlVariantList() << ZrSqlVariant(lockId));
    ZrSqlVariantList row;
    // Owner and object are remembered now, because the lock's row is gone when the release event
    // arrives. If there is no row already, nothing is pending and showRelease shows no notice.
    if (statement.fetchRow(row)) {
        ZrLockInfo info;
        info.id = row.at(0).asInt32(0);
        info.loginId = row.at(1).asInt32(0);
        info.refId = row.at(2).asInt32(0);
        info.lockType = static_cast<ZrLockTypes>(row.at(3).asInt16(0));
        info.lockTime = ZrDateTime(row.at(4).asDateTime());
        info.userId = row.at(5).asInt32(0);
        m_pendingReleases.insert(name, info);
    }
    const auto *product = qobject_cast<ZrCorvellaDatabase *>(database);
    statement.executeWaiting(QStringLiteral("insert into sys_rowlocks_unlockrequest (id, id_login, id_rowlock) values "
                                            "(gen_id(sys_rowlocks_unlockrequest_gen, 1), ?, ?)"),
                             ZrSqlVariantList() << ZrSqlVariant(product ? product->sessionId() : 0) << ZrSqlVariant(lockId));
    // Other connections can see the request only after the commit.
    transaction.commitWaiting();
}

void ZrGlobalLockObject::handleEvent(const QString &name)
{
    // An exception must not cross the signal delivery; the event is lost, the program goes on.
    try {
        if (name == RequestEvent) {
            if (!m_lockObjects.isEmpty())
                showUnlockRequests();
        } else if (name.startsWith(ReleasePrefix)) {
            showRelease(name);
        }
    } catch (const std::exception &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrGlobalLockObject::handleEvent", QStringLiteral("Event: %1, Error: %2"), name,
               QString::fromUtf8(error.what()));
    }
}

// The event does not say which request is new. Therefore all requests for the locks held here are
// read and those already shown are left out.
void ZrGlobalLockObject::showUnlockRequests()
{
    QList<int> lockIds;
    for (const ZrLockObject *object : qAsConst(m_lockObjects)) {
        if (object->lockId() > 0)
            lockIds << object->lockId();
    }
    ZrSqlDatabase *database = GetDatabaseData();
    if (lockIds.isEmpty() || !database)
        return;
    QList<int> shown;
    for (const QList<int> &requests : qAsConst(m_shownRequests))
        shown << requests;

    struct Request
    {
        int id;
        int lockId;
        QString user;
        ZrLockTypes type;
        int refId;
    };
    QList<Request> requests;
    {
        // The inner block ends the transaction object before the notices open, so it does not live
        // on while the user reads.
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*database, transaction);
        // Splits the ids over several statements: 3200 ids give lists of 1500, 1500 and 200.
        for (int from = 0; from < lockIds.size(); from += MaxInList) {
            const QList<int> chunk = lockIds.mid(from, MaxInList);
            ZrSqlVariantList params;
            for (int id : chunk)
                params << ZrSqlVariant(id);
            // The left joins keep a request whose login, user or lock row has gone; the columns
            // from those tables are then null.
            QString sql = QStringLiteral("select r.id, r.id_login, r.id_rowlock, u.name, rl.locktype, rl.id_ref from "
                                         "sys_rowlocks_unlockrequest r left join sys_logins l on (r.id_login = l.id) left "
                                         "join sys_users u on (l.id_user = u.id) left join sys_rowlocks rl on (rl.id = "
                                         "r.id_rowlock) where r.id_rowlock in (%1)")
                              .arg(placeholders(chunk.size()));
            // Longer lists of shown requests are left to the check below.
            if (!shown.isEmpty() && chunk.size() + shown.size() <= MaxInList) {
                // The marks follow those of the lock ids, so the parameters must be added in the
                // same order. With 1400 lock ids, 100 shown requests still fit and 101 do not.
                sql += QStringLiteral(" and r.id not in (%1)").arg(placeholders(shown.size()));
                for (int id : qAsConst(shown))
                    params << ZrSqlVariant(id);
            }
            statement.executeWaiting(sql, params);
            ZrSqlVariantList row;
            while (statement.fetchRow(row))
                requests << Request {row.at(0).asInt32(0), row.at(2).asInt32(0), row.at(3).asString(),
                                     static_cast<ZrLockTypes>(row.at(4).asInt16(0)), row.at(5).asInt32(0)};
        }
    }
    for (const Request &request : qAsConst(requests)) {
        // Creates the list for a lock seen for the first time. The reference must not be used
        // after the notice, whose event loop may change the container.
        QList<int> &done = m_shownRequests[request.lockId];
        // Needed even with the filter in the query: while the notice for request 7 is open, a
        // nested event may already show request 8, which is also waiting in this loop.
        if (done.contains(request.id))
            continue;
        // Recorded before the notice: its event loop may handle the next request event.
        done.append(request.id);
        const QString object = formatObjectName(request.type, request.refId);
        showNotice(tr("Data set lock"),
                   tr("The user <i>%1</i> wants to edit the following object:").arg(request.user.toHtmlEscaped())
                       + QStringLiteral("<p>%1</p> ").arg(object)
                       + tr("He will be notified automatically, when you release this dataset."));
    }
}

void ZrGlobalLockObject::showRelease(const QString &name)
{
    // The subscription serves for one release. Once it is dropped, registerUnlockRequest can ask
    // for the same lock again.
    m_events.drop(name);
    if (!m_pendingReleases.contains(name))
        return;
    // Copied, because the entry is removed before the notice opens.
    const ZrLockInfo info = m_pendingReleases.value(name);
    m_pendingReleases.remove(name);
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        return;
    QString user;
    bool found = false;
    {
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*database, transaction);
        // Goes through the remembered login, as the lock no longer leads to its owner. A missing
        // login suppresses the notice, a missing user only leaves the name empty.
        statement.executeWaiting(
            QStringLiteral("select u.name from sys_logins l left join sys_users u on (u.id=l.id_user) where l.id=?"),
            ZrSqlVariantList() << ZrSqlVariant(info.loginId));
        ZrSqlVariantList row;
        found = statement.fetchRow(row);
        if (found)
            user = row.at(0).asString();
    }
    if (found)
        showNotice(tr("Data set unlock"), tr("The following object was freed by the user <i>%1</i>.").arg(user.toHtmlEscaped())
                                              + QStringLiteral("<p>%1</p>").arg(formatObjectName(info.lockType, info.refId)));
}

// Returns HTML with the kind in plain type and the name in bold. Names are escaped here, so
// callers insert the result as it is.
QString ZrGlobalLockObject::formatObjectName(ZrLockTypes type, int id)
{
    const QString format = QStringLiteral("%1: <b>%2</b>");
    ZrSqlDatabase *database = GetDatabaseData();
    // Fetches the first row for the id in a transaction of its own. False means no connection or
    // no such row.
    const auto first = [&](const QString &sql, ZrSqlVariantList &row) {
        if (!database)
            return false;
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*database, transaction);
        statement.executeWaiting(sql, ZrSqlVariantList() << ZrSqlVariant(id));
        return statement.fetchRow(row);
    };
    // For objects named by a single column. A missing row gives an empty name, as in "Filter:
    // <b></b>", and not the text for unknown objects.
    const auto named = [&](const QString &kind, const QString &sql) {
        ZrSqlVariantList row;
        const QString name = first(sql, row) ? row.at(0).asString() : QString();
        // Both values go into one arg call, so a "%2" inside a name is not taken for a
        // placeholder.
        return format.arg(kind, name.toHtmlEscaped());
    };
    const QString timeFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    const QString unknown = tr("Unknown object");
    ZrSqlVariantList row;
    switch (type) {
    case LockKeynoteDocument:
        return named(tr("Document"), QStringLiteral("select name from kn_refkeynote where id=?"));
    case LockFilter:
        return named(tr("Filter"), QStringLiteral("select name from sql_filter where id=?"));
    case LockTemplate:
        return named(tr("Template"), QStringLiteral("select name from sys_templates where id=?"));
    case LockProjectDocument:
        // Joins both numbers into one column so that named can be used: document 12 in project 7
        // gives "12 Projekt: 7".
        return named(tr("Document"), QStringLiteral("select pd.number || ' Projekt: ' || (select p.number from pj_project p "
                                                    "where p.id = pd.id_project) as name from pj_document pd where pd.id=?"));
    case LockHistoryEntry:
        // The inner joins need both groups, so an entry lacking either one counts as unknown.
        if (!first(QStringLiteral("select mg.name, sg.name, p.title, p.timecreated from add_protocol p join prot_maingroups mg "
                                  "on (mg.id = p.id_maingroup) join prot_subgroups sg on (sg.id = p.id_subgroup) where p.id=?"),
                   row))
            return unknown;
        return format.arg(tr("History"), QStringLiteral("%1 / %2 / %3 / %4")
                                             .arg(row.at(0).asString(), row.at(1).asString(), row.at(2).asString(),
                                                  row.at(3).asDateTime().toString(timeFormat))
                                             .toHtmlEscaped());
    case LockCalendarEntry: {
        // One lock type covers two tables, and a bound parameter cannot stand for a table name, so
        // %1 is filled in as text.
        const QString sql = QStringLiteral("select mg.name, sg.name, t.title, t.creationdate from %1 t join prot_maingroups mg "
                                           "on (mg.id = t.id_maingroup) join prot_subgroups sg on (sg.id = t.id_subgroup) where "
                                           "t.id=?");
        QString kind;
        if (first(sql.arg(QStringLiteral("cal_todos")), row))
            kind = tr("Todo");
        else if (first(sql.arg(QStringLiteral("cal_events")), row))
            kind = tr("Event");
        else
            return unknown;
        return format.arg(kind, QStringLiteral("%1 / %2 / %3 / %4")
                                    .arg(row.at(0).asString(), row.at(1).asString(), row.at(2).asString(),
                                         row.at(3).asDateTime().toString(timeFormat))
                                    .toHtmlEscaped());
    }
    case LockProjectSetting:
        // Needs no query, since the text does not depend on the id.
        return tr("Project setting");
    case LockProject:
        if (!first(QStringLiteral("select p.number, p.label, p.projectname from pj_project p where p.id=?"), row))
            return unknown;
        return format.arg(tr("Project"), QStringLiteral("%1 / %2 / %3")
                                             .arg(row.at(0).asString(), row.at(1).asString(), row.at(2).asString())
                                             .toHtmlEscaped());
    default:
        // Also reached by a type number from the database that matches no case above.
        return unknown;
    }
}
