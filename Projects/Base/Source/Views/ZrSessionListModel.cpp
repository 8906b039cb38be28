/*
 * Loads the login sessions asynchronously and finds out through database events whether each
 * program is alive. For each row appendRow sends a ping and adds a timer; handlePongRespond marks
 * the session alive, or markSessionTimedOut marks it timed out, and checkLastTimer reports when no
 * timer is left running. A change event for the logins table leads to refresh. The flags
 * m_fetching and m_stale keep fetches from overlapping: a refresh during a fetch only marks it
 * stale, and finishFetch then starts the next one.
 */
#include "ZrSessionListModel.h"

#include "ZrSessionTimer.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlEvents.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"

#include <QColor>

namespace {

const QString LoginsChanged = QStringLiteral("sys_logins_change");

} // namespace

ZrSessionListModel::ZrSessionListModel(ZrSqlDatabase &database)
    : m_database(database)
    , m_transaction(new ZrSqlTransaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction))
    , m_statement(new ZrSqlStatementAsync(database, *m_transaction))
    , m_listener(new ZrSqlEvents(database, nullptr))
{
    // Connected before the statement is executed, so that no row or signal is missed.
    connect(m_statement, &ZrSqlStatementAsync::fetched, this, &ZrSessionListModel::appendRow);
    connect(m_statement, &ZrSqlStatementAsync::fetchFinished, this, &ZrSessionListModel::finishFetch);
    connect(m_statement, &ZrSqlStatementAsync::fetchStarted, this, &ZrSessionListModel::fetchStarted);
    // A failed fetch reports no end: the next refresh starts afresh.
    connect(m_statement, &ZrSqlStatementAsync::error, this, [this] {
        m_fetching = false;
        m_stale = false;
    });
    // appendRow reads these columns by position, 0 to 8, so the order must match there. The left
    // joins keep sessions whose user or workstation no longer exists.
    m_statement->execute(QStringLiteral("select s.id, u.id, w.id, s.program, s.inet_add, s.port, s.logintime, u.name, w.name "
                                        "from sys_logins s left join sys_users u on u.id = s.id_user left join "
                                        "sys_workstations w on w.id = s.id_workstation order by u.name"),
                         true);
    m_fetching = true;
    connect(m_listener, &ZrSqlEvents::eventRaised, this, &ZrSessionListModel::handlePongRespond);
    m_listener->add(LoginsChanged);
}

ZrSessionListModel::~ZrSessionListModel()
{
    // The timers go at once. The others are deleted later, in the order posted, so the statement
    // goes before the transaction it was built on.
    deleteTimers();
    m_listener->deleteLater();
    m_statement->deleteLater();
    m_transaction->deleteLater();
}

void ZrSessionListModel::deleteTimers()
{
    qDeleteAll(m_timers);
    // The pointers are dangling after the deletion, and handlePongRespond and checkLastTimer walk
    // this list.
    m_timers.clear();
}

void ZrSessionListModel::appendRow(ZrSqlRow row)
{
    // A refresh has already emptied the list; rows still arriving from the old fetch are dropped.
    if (m_stale)
        return;
    ZrSessionListItem item;
    item.sessionId = row.at(0).asInt32(0);
    item.userId = row.at(1).asInt32(0);
    item.workstationId = row.at(2).asInt32(0);
    item.program = row.at(3).asString();
    item.networkAddress = row.at(4).asString();
    item.port = row.at(5).asInt32(0);
    item.loginTime = row.at(6).asTimeStamp();
    item.userName = row.at(7).asString();
    item.workstationName = row.at(8).asString();
    item.status = ZrSessionListItem::Waiting;
    // Listening starts before the ping is sent, or a quick answer would be missed.
    m_listener->add(QStringLiteral("SessionPong_%1").arg(item.sessionId));

    // The ping goes first: when it fails, the model has announced nothing.
    {
        ZrSqlTransaction transaction(m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(m_database, transaction);
        const QString ping = QStringLiteral("SessionPing_%1").arg(item.sessionId);
        statement.executeWaiting(QStringLiteral("execute procedure post_db_event(?)"),
                                 ZrSqlVariantList() << ZrSqlVariant(ping));
        // The event goes out only with the commit, so the ping has a short write transaction of
        // its own beside the long-running read.
        transaction.commitWaiting();
    }

    // The new row goes to the end: with three rows present, first and last inserted index are both
    // 3. Views must be told before the list grows.
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(item);
    auto *timer = new ZrSessionTimer(item.sessionId);
    connect(timer, &ZrSessionTimer::sessionTimedOut, this, &ZrSessionListModel::markSessionTimedOut);
    m_timers.append(timer);
    endInsertRows();
}

// Handles both kinds of event. The change event is tested first, as its name has two underscores
// and would fail the check for two parts. "SessionPong_17" splits into "SessionPong" and "17" and
// concerns session 17.
void ZrSessionListModel::handlePongRespond(QString aEventName, int aCount)
{
    Q_UNUSED(aCount);
    if (aEventName == LoginsChanged) {
        refresh();
        return;
    }
    const QStringList parts = aEventName.split(QLatin1Char('_'));
    if (parts.size() != 2)
        return;
    const int sessionId = parts.at(1).toInt();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].sessionId == sessionId) {
            // Set whatever the status was, so a late answer turns a timed-out session alive again.
            m_rows[i].status = ZrSessionListItem::Alive;
            emit dataChanged(index(i, 0), index(i, columnCount() - 1));
            break;
        }
    }
    // Stopped so that the session does not time out after its answer.
    for (ZrSessionTimer *timer : qAsConst(m_timers)) {
        if (timer->sessionId() == sessionId)
            timer->stop();
    }
    checkLastTimer();
}

void ZrSessionListModel::markSessionTimedOut(int aIdSession)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].sessionId == aIdSession) {
            // Only a waiting session times out; one that has answered in the meantime stays alive.
            if (m_rows[i].status == ZrSessionListItem::Waiting)
                m_rows[i].status = ZrSessionListItem::TimedOut;
            emit dataChanged(index(i, 0), index(i, columnCount() - 1));
            break;
        }
    }
    checkLastTimer();
}

// May report more than once in a load: when the first session answers before the second row has
// arrived, no timer is active for that moment. Receivers have to bear the repeats.
void ZrSessionListModel::checkLastTimer()
{
    for (const ZrSessionTimer *timer : qAsConst(m_timers)) {
        if (timer->isActive())
            return;
    }
    emit statusUpdateFinished();
}

// Empties the list and loads it again. The removal is announced only when there are rows, since an
// empty list would give the invalid range 0 to -1. The timers go with their rows, so none of them
// can time out a session of the next load.
void ZrSessionListModel::refresh()
{
    const bool any = !m_rows.isEmpty();
    if (any)
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    deleteTimers();
    m_rows.clear();
    if (m_fetching) {
        // The running fetch ends first; its remaining rows would come twice.
        m_stale = true;
        m_statement->stopFetching(true);
    } else {
        m_fetching = true;
        m_statement->executeAndFetch();
    }
    if (any)
        endRemoveRows();
}

// The end of a stale fetch is not announced: the stop is lifted and the query runs again, with
// m_fetching still set. Only a fetch that no refresh has overtaken emits fetchFinished.
void ZrSessionListModel::finishFetch()
{
    if (m_stale) {
        m_stale = false;
        m_statement->stopFetching(false);
        m_statement->executeAndFetch();
        return;
    }
    m_fetching = false;
    emit fetchFinished();
}

int ZrSessionListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int ZrSessionListModel::columnCount(const QModelIndex &parent) const
{
    // The column widths in ZrSessionList count on this number.
    return parent.isValid() ? 0 : 6;
}

// Column 0 has no title, as it carries only the status colour.
QVariant ZrSessionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 1:
        return tr("Username");
    case 2:
        return tr("Program");
    case 3:
        return tr("Workstation");
    case 4:
        return tr("Network-address");
    case 5:
        return tr("Network-port");
    default:
        return QVariant();
    }
}

// The tooltip repeats the cell's text, so a value cut off by a narrow column can still be read.
// Column 0 has no text and answers only for the background.
QVariant ZrSessionListModel::data(const QModelIndex &index, int role)
{
    // The upper bound also catches an index kept from before a refresh shortened the list.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const ZrSessionListItem &item = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case 1:
            return item.userName;
        case 2:
            return item.program;
        case 3:
            return item.workstationName;
        case 4:
            return item.networkAddress;
        case 5:
            return item.port;
        default:
            return QVariant();
        }
    }
    if (role == Qt::BackgroundRole && index.column() == 0) {
        switch (item.status) {
        case ZrSessionListItem::Alive:
            return QColor(0, 255, 0);
        case ZrSessionListItem::Waiting:
            return QColor(255, 255, 0);
        case ZrSessionListItem::TimedOut:
            return QColor(255, 0, 0);
        default:
            return QVariant();
        }
    }
    return QVariant();
}
