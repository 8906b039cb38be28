/*
 * Keeps the rows of an SQL grid as items that start with a key and get their values on demand. The
 * signals of the fetch statement drive it: clear empties the buffer before a run,
 * handleFetchResult appends an item per accepted id, and the end of the run starts a timer that
 * later commits the read transaction. The values come in validate, which runs the data statement
 * for one item and may then ask for its child count. Tree children are loaded by fetchChilds,
 * called from validate and loadParentItems. The statements are shared raw pointers that
 * onDestroyed resets.
 */
#include "ZrSqlGridBuffer.h"

#include "ZrLogger.h"
#include "ZrSqlException.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"

#include <QDebug>
#include <QTimer>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

QString address(const void *pointer)
{
    return QStringLiteral("%1").arg(reinterpret_cast<quintptr>(pointer), 8, 16, QLatin1Char('0'));
}

} // namespace

std::shared_ptr<ZrSqlGridBuffer> ZrSqlGridBuffer::Create()
{
    // The deleter posts the deletion to the event loop, so the last reference may be dropped while
    // a slot of the buffer is still running.
    return std::shared_ptr<ZrSqlGridBuffer>(new ZrSqlGridBuffer(), [](ZrSqlGridBuffer *buffer) { buffer->deleteLater(); });
}

ZrSqlGridBuffer::ZrSqlGridBuffer()
    : ZrGridBuffer(nullptr)
{
    init();
}

ZrSqlGridBuffer::~ZrSqlGridBuffer()
{
    disconnectStatements();
    m_fetchFinished = false;
    m_accept = nullptr;
}

void ZrSqlGridBuffer::init()
{
    m_transactionTimer = new QTimer(this);
    // The timer is only set up here; onFetchFinished starts it.
    m_transactionTimer->setInterval(2500);
    connect(m_transactionTimer, &QTimer::timeout, this, &ZrSqlGridBuffer::onTimeoutFinishTransaction);
}

void ZrSqlGridBuffer::disconnectStatements()
{
    const QObject *statements[] = {m_data, m_fetch, m_child, m_childCount, m_parent};
    for (const QObject *statement : statements) {
        // Removes every connection from the statement to this buffer, the one for destroyed
        // included.
        if (statement)
            disconnect(statement, nullptr, this, nullptr);
    }
}

void ZrSqlGridBuffer::setStatements(ZrSqlStatementAsync &data, ZrSqlStatementAsync &fetch, ZrSqlStatementAsync *child,
                                    ZrSqlStatementAsync *childCount, ZrSqlStatement *parent)
{
    // Must run while the members still hold the previous statements. Otherwise those would keep
    // feeding rows into this buffer, and setting the same statement again would deliver its
    // signals twice.
    disconnectStatements();
    m_data = &data;
    m_fetch = &fetch;
    m_child = child;
    m_childCount = childCount;
    m_parent = parent;

    connect(m_fetch, &ZrSqlStatementAsync::fetched, this, &ZrSqlGridBuffer::handleFetchResult);
    // Pointers to the virtual members: a subclass's overrides receive these signals.
    connect(m_fetch, &ZrSqlStatementAsync::aboutToFetch, this, &ZrSqlGridBuffer::clear);
    connect(m_fetch, &ZrSqlStatementAsync::fetchStarted, this, &ZrSqlGridBuffer::onFetchStarted);
    connect(m_fetch, &ZrSqlStatementAsync::fetchFinished, this, &ZrSqlGridBuffer::onFetchFinished);
    connect(m_fetch, &ZrSqlStatementAsync::executed, this, &ZrSqlGridBuffer::onFetchStatementExecuted);
    connect(m_data, &ZrSqlStatement::preparedWaiting, this, &ZrSqlGridBuffer::updateColumnCount);
    const QObject *statements[] = {m_data, m_fetch, m_child, m_childCount, m_parent};
    for (const QObject *statement : statements) {
        if (statement)
            connect(statement, &QObject::destroyed, this, &ZrSqlGridBuffer::onDestroyed);
    }
    emit statementsChanged();
}

void ZrSqlGridBuffer::setEntryBlackList(const QSet<int> &ids)
{
    // The lambda keeps its own copy of the ids. It shares m_accept with setEntryAcceptFunc, so
    // whichever is set last replaces the other; items already in the buffer are not checked again.
    m_accept = [ids](int id) { return !ids.contains(id); };
}

void ZrSqlGridBuffer::clear()
{
    if (m_data)
        m_data->stopFetching(false);
    if (m_fetch)
        m_fetch->stopFetching(false);
    m_transactionTimer->stop();
    ZrGridBuffer::clear();
}

void ZrSqlGridBuffer::handleFetchResult(ZrSqlRow aRow)
{
    // The limit is tested before the row is read: the row that arrives when no more are allowed
    // stops the fetch and is itself dropped.
    if (!isOneMoreRowAllowed()) {
        if (m_fetch)
            m_fetch->stopFetching(true);
        return;
    }
    if (aRow.isEmpty())
        return;
    const int id = aRow.at(0).asInt32(0);
    if (!accepts(id))
        return;
    append(id, nullptr);
    // Emitted for appended rows alone; empty rows and rejected ids have returned before.
    emit rowFetched(aRow);
}

// Fills one item, addressed by its row below parent, or at the top level when parent is null. A
// row out of range or an item already fetched is left as it is.
void ZrSqlGridBuffer::validate(int row, ZrGridItem *parent)
{
    ZrGridItem *item = nullptr;
    if (parent) {
        // A possible count of -1 stands for not yet counted, so it loads the children just as a
        // positive count does; 0 skips the query.
        if (parent->possibleChildCount() != 0 && parent->countChildsReal() == 0)
            fetchChilds(parent);
        if (row < 0 || row >= parent->countChildsReal())
            return;
        item = &parent->childAt(row);
    } else {
        if (row < 0 || row >= rowCount(nullptr))
            return;
        item = rowAt(row, nullptr, false);
    }
    if (item->isFetched())
        return;

    if (!m_data) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlGridBuffer::validate",
               QStringLiteral("No data statement, row left unfetched, Key: %1"), item->key());
        return;
    }
    // The key goes into the last parameter, so the ones before it keep their values: with three
    // parameters it is set at index 2.
    m_data->setParam(m_data->paramCount() - 1, ZrSqlVariant(item->key()));
    m_data->executeWaiting();
    ZrSqlVariantList values;
    m_data->fetchRow(values);
    item->setData(values);
    // Set whether or not fetchRow found a row, so an id without a record is not queried again at
    // each access.
    item->setFetched(true);

    // The count is asked for while it is still unknown. A result of 3 is stored and announced
    // through childsFetched, although the children themselves are loaded later by fetchChilds.
    if (m_childCount && item->possibleChildCount() == -1) {
        m_childCount->setParam(0, ZrSqlVariant(item->key()));
        m_childCount->executeWaiting();
        ZrSqlVariantList count;
        if (m_childCount->fetchRow(count) && !count.isEmpty()) {
            item->setPossibleChildCount(count.at(0).asInt32(0));
            if (item->possibleChildCount() != 0)
                emit childsFetched(item);
        }
    }
}

void ZrSqlGridBuffer::fetchChilds(ZrGridItem *item)
{
    if (!m_child) {
        try {
            throw ZrSqlException("Tried to fetchChildsOf without id-Statement.");
        } catch (const ZrSqlException &exception) {
            qDebug() << exception.what();
        }
        return;
    }
    m_child->setParam(0, ZrSqlVariant(item->key()));
    m_child->executeWaiting();
    // The old children are dropped after the query has run, so an exception from it leaves them in
    // place.
    item->clearChilds();
    item->createChildList();
    ZrSqlVariantList row;
    while (m_child->fetchRow(row)) {
        if (row.isEmpty())
            continue;
        const int id = row.at(0).asInt32(0);
        if (accepts(id))
            append(id, item);
    }
    // If no id was accepted, the child list just created is taken away again.
    if (item->countChildsReal() == 0)
        item->clearChilds();
}

void ZrSqlGridBuffer::loadParentItems(ZrGridItem *aChildItem)
{
    try {
        if (!m_parent)
            throw ZrSqlException("ZrSqlGridBuffer::loadParentItems(): No parent statement has been set.");
        if (m_parent->columnCount() > 1)
            throw ZrSqlException("ZrSqlGridBuffer::loadParentItems(): The parent statement contains more then one "
                                 "column. Only one column is required.");
        if (!aChildItem)
            return;
        m_parent->setParam(m_parent->paramCount() - 1, ZrSqlVariant(aChildItem->key()));
        m_parent->executeWaiting();
        ZrGridItem *current = nullptr;
        ZrSqlVariantList row;
        // The rows must come from the outermost ancestor inwards, because each new item is
        // appended below current. For ids 1, 4, 9, item 1 is found or appended, validated and
        // expanded; 4 is then normally found among its children, and 9 below 4. A rejected id is
        // skipped and current stays.
        while (m_parent->fetchRow(row)) {
            if (row.isEmpty())
                continue;
            const int id = row.at(0).asInt32(0);
            ZrGridItem *item = indexByKey(id);
            if (!item) {
                if (!accepts(id))
                    continue;
                item = append(id, current);
                if (!item)
                    continue;
            }
            validate(indexOf(item), current);
            // validate can return without fetching, for example when there is no data statement;
            // such an item is not expanded.
            if (item->isFetched())
                fetchChilds(item);
            if (item->hasChilds())
                current = item;
        }
    } catch (const ZrSqlException &exception) {
        qDebug() << exception.what();
    }
}

void ZrSqlGridBuffer::setRowLimit(ZrGridBuffer::RowLimit aValue)
{
    // Read before the base class replaces the limit, as cutShort compares both. With 100 rows
    // under a limit of 100, a change to 500 runs the query again; with 300 rows under 500, a
    // change to 1000 does not, but a change to 200 does.
    const int oldMaxRows = maxRows();
    ZrGridBuffer::setRowLimit(aValue);
    const int rows = rowCount(nullptr);
    // A buffer the old limit cut short runs again too, so that a larger limit shows more rows.
    const bool cutShort = oldMaxRows != -1 && rows >= oldMaxRows && oldMaxRows != maxRows();
    if (rows >= maxRows() || cutShort) {
        clear();
        if (m_fetch)
            m_fetch->executeAndFetch();
    }
}

void ZrSqlGridBuffer::updateColumnCount()
{
    if (!m_data)
        return;
    try {
        setColumnCount(m_data->columnCount());
        emit columnsChanged(columnCount());
    } catch (const ZrSqlException &exception) {
        qDebug() << exception.what();
    }
}

void ZrSqlGridBuffer::onDestroyed(QObject *object)
{
    // The object is already being destroyed, so just its address is compared. A statement used in
    // two roles is connected twice, and each call clears the next member that still holds it.
    if (object == m_data)
        m_data = nullptr;
    else if (object == m_fetch)
        m_fetch = nullptr;
    else if (object == m_child)
        m_child = nullptr;
    else if (object == m_childCount)
        m_childCount = nullptr;
    else if (object == m_parent)
        m_parent = nullptr;
}

void ZrSqlGridBuffer::onFetchStarted()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlGridBuffer::onFetchStarted",
           QStringLiteral("ZrSqlGridBuffer::onFetchStarted, this: %1, m_stData: %2, sender: %3"), address(this),
           address(m_data), address(sender()));
    m_fetchFinished = false;
    // Keeps a commit left over from the previous run from falling into this one.
    if (m_transactionTimer->isActive())
        m_transactionTimer->stop();
    emit fetchStarted();
}

void ZrSqlGridBuffer::onFetchFinished()
{
    m_fetchFinished = true;
    if (!m_transactionTimer->isActive())
        m_transactionTimer->start();
    emit fetchFinished();
}

// Does nothing here; it is the hook for subclasses, reached through the connection to executed.
void ZrSqlGridBuffer::onFetchStatementExecuted()
{
}

void ZrSqlGridBuffer::onTimeoutFinishTransaction()
{
    // The timer repeats, so returning while a statement is still fetching puts the commit off to
    // the next tick, 2.5 s later.
    if (!m_fetchFinished || !m_data || !m_fetch || m_data->isFetching() || m_fetch->isFetching())
        return;
    if ((m_child && m_child->isFetching()) || (m_childCount && m_childCount->isFetching()))
        return;
    m_transactionTimer->stop();
    if (m_data->transaction().isStarted())
        m_data->transaction().commitRetainingWaiting();
}
