/*
 * Presents the rows of an SQL grid buffer to Qt views. The buffer fetches asynchronously, so a
 * timer polls its row count and updateRowCount() announces the difference to m_announcedRows, the
 * number of top-level rows the views have been told about; code that changes top-level rows must
 * keep the two in step. Cell values come from the buffer's items, while check marks and other
 * per-row state live in a shared object stored as the item's extended data. Changed rows are
 * highlighted by a second timer that fades their colour. The remaining helpers find fields by name
 * and format them for subclasses.
 */
#include "ZrGridModel.h"

#include "ZrColorHelpers.h"
#include "ZrCommonColors.h"
#include "ZrDatabaseIcon.h"
#include "ZrDatabaseIcons.h"
#include "ZrFormatHelpers.h"
#include "ZrGlobalCommonColorsFactory.h"
#include "ZrGridItem.h"
#include "ZrIcon.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrSqlGridBuffer.h"
#include "ZrSqlStatementAsync.h"

#include <QBrush>
#include <QDateTime>
#include <QDebug>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

ZrExtendedData::~ZrExtendedData() = default;

ZrGridModel::ZrGridModel(const std::shared_ptr<ZrSqlGridBuffer> &buffer, QObject *parent)
    : ZrAbstractItemModel(parent)
    , m_buffer(buffer)
{
    qRegisterMetaType<ZrExtendedDataPtr>("ZrExtendedDataPtr");
    m_rowCountTimer = new QTimer(this);
    m_fadeTimer = new QTimer(this);
    connect(m_rowCountTimer, &QTimer::timeout, this, &ZrGridModel::updateRowCount);
    // The lambda lets the default argument of updateRecentlyChangedRows() apply, which the timer
    // signal cannot supply; each tick is a fading step.
    connect(m_fadeTimer, &QTimer::timeout, this, [this]() { updateRecentlyChangedRows(); });
    // Without a buffer the model stays empty and nothing is connected.
    if (!m_buffer)
        return;
    ZrSqlGridBuffer *source = m_buffer.get();
    connect(source, &ZrGridBuffer::columnsChanged, this, &ZrGridModel::updateColumns);
    connect(source, &ZrGridBuffer::cleared, this, &ZrGridModel::reset);
    connect(source, &ZrSqlGridBuffer::statementsChanged, this, &ZrGridModel::initDataStatement);
    connect(source, &ZrGridBuffer::invalidated, this, &ZrGridModel::startInvalidation);
    connect(source, &ZrGridBuffer::invalidatedSilent, this, &ZrGridModel::startSilentInvalidation);
    connect(source, &ZrGridBuffer::identifierFetched, this, &ZrGridModel::translateForNotifyMarkedRowToIndex);
    connect(source, &ZrSqlGridBuffer::fetchStarted, this, &ZrGridModel::dataFetchingStarted);
    connect(source, &ZrSqlGridBuffer::fetchFinished, this, &ZrGridModel::dataFetchingFinished);
}

ZrGridModel::~ZrGridModel()
{
    m_rowCountTimer->stop();
    m_fadeTimer->stop();
}

void ZrGridModel::initDataStatement()
{
    // statementsChanged can arrive repeatedly for the same statement object. Qt::UniqueConnection
    // keeps the slots from being connected, and then run, several times per signal.
    if (ZrSqlStatementAsync *data = m_buffer->getDataStatement())
        connect(data, &ZrSqlStatement::preparedWaiting, this, &ZrGridModel::gatherColumnDetails,
                Qt::UniqueConnection);
    if (ZrSqlStatementAsync *fetch = m_buffer->getFetchStatement()) {
        connect(fetch, &ZrSqlStatementAsync::executed, this, &ZrGridModel::dataExecuted, Qt::UniqueConnection);
        connect(fetch, &ZrSqlStatementAsync::fetchFinished, this, &ZrGridModel::updateRowCount,
                Qt::UniqueConnection);
        // Connected after updateRowCount(), since that call may restart the timer at 300 ms;
        // stopping comes last so that polling really ends with the fetch.
        connect(fetch, &ZrSqlStatementAsync::fetchFinished, m_rowCountTimer, &QTimer::stop, Qt::UniqueConnection);
        connect(fetch, &ZrSqlStatementAsync::executed, this, &ZrGridModel::startTimer, Qt::UniqueConnection);
    }
    initColors();
}

void ZrGridModel::initColors()
{
    // Without a data connection the zebra rows stay unpainted.
    if (!GetDatabaseData()) {
        m_commonColors.reset();
        return;
    }
    m_commonColors = ZrGlobalCommonColorsFactory().factory();
}

void ZrGridModel::startTimer()
{
    // Each execution starts again with the quick interval; updateRowCount() later slows it to 300
    // ms.
    m_rowCountTimer->start(100);
}

void ZrGridModel::updateRowCount()
{
    if (!m_buffer)
        return;
    const int rows = m_buffer->rowCount(nullptr);
    // Only the difference is announced, so views keep selection and scroll position. With 50 rows
    // announced and 120 in the buffer, rows 50 to 119 are inserted; if the count then falls to 80,
    // rows 80 to 119 are removed. m_announcedRows changes between the begin and end calls, as Qt
    // expects of a model's row count.
    if (rows > m_announcedRows) {
        beginInsertRows(QModelIndex(), m_announcedRows, rows - 1);
        m_announcedRows = rows;
        endInsertRows();
        emit rowsUpdated();
        emit rowCountChanged(rows);
    } else if (rows < m_announcedRows) {
        beginRemoveRows(QModelIndex(), rows, m_announcedRows - 1);
        m_announcedRows = rows;
        endRemoveRows();
        emit rowsUpdated();
        emit rowCountChanged(rows);
    }

    // After reset() the state runs 0, 1, 2 and then -1, one step per call. The first call emits
    // firstRowsReceived() if it finds rows, the second only counts, and the third slows the timer
    // from 100 to 300 ms. At -1 nothing more happens here until the next reset().
    if (m_firstRowsState == 2) {
        if (m_rowCountTimer->interval() != 300) {
            m_rowCountTimer->stop();
            m_rowCountTimer->start(300);
        }
        m_firstRowsState = -1;
    } else if (m_firstRowsState == 0 || m_firstRowsState == 1) {
        ++m_firstRowsState;
        if (rows != 0 && m_firstRowsState == 1)
            emit firstRowsReceived();
    }
}

void ZrGridModel::updateColumns()
{
    const int columns = m_buffer->columnCount();
    m_defaultColumnNames.resize(columns);
    ZrSqlStatementAsync *data = m_buffer->getDataStatement();
    for (int column = 0; column < columns; ++column) {
        try {
            // A failing name is logged and skipped, so one unreadable column does not keep the
            // others from being named; its entry keeps what the vector held before.
            m_defaultColumnNames[column] = data ? data->columnName(column) : QString();
        } catch (const ZrSqlException &exception) {
            qDebug() << exception.what();
        }
    }
    m_columnCount = columns;
    if (columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
    emit columnsUpdated();
}

// Returns 0 both when there is no statement and when the statement cannot tell the type.
int ZrGridModel::typeForColumn(int column) const
{
    ZrSqlStatementAsync *data = m_buffer ? m_buffer->getDataStatement() : nullptr;
    if (!data)
        return 0;
    try {
        return static_cast<int>(data->columnType(column));
    } catch (const ZrSqlException &) {
        return 0;
    }
}

void ZrGridModel::setColumnNames(const QStringList &names)
{
    m_columnNames = names;
    if (m_columnCount != 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
}

void ZrGridModel::setColumnCaptionNames(const QStringList &captions)
{
    m_columnCaptionNames = captions;
}

// The explicit names replace the statement's names as a whole list; the two are never mixed column
// by column.
QStringList ZrGridModel::columnNames() const
{
    if (!m_columnNames.isEmpty())
        return m_columnNames;
    return QStringList(m_defaultColumnNames.toList());
}

void ZrGridModel::setHeaderDataCallback(const HeaderDataFunction &callback, int role)
{
    m_headerDataCallbacks.append(HeaderDataCallback{role, callback});
}

int ZrGridModel::columnCount(const QModelIndex &) const
{
    return m_columnCount;
}

// Answers in a fixed order: registered callbacks, the multi mark column, the captions, the
// explicit names and at last the names from the statement. The first source that applies decides,
// even if it has nothing for this section.
QVariant ZrGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return QVariant();
    // Callbacks are tried in the order of registration, and the first one for the role answers,
    // also for vertical headers. An invalid result is passed on and does not lead to the defaults
    // below.
    for (const HeaderDataCallback &entry : m_headerDataCallbacks) {
        if (entry.role == role)
            return entry.callback(section, orientation, role);
    }
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (m_useMultiMark && section == m_multiMarkColumn) {
        if (role == HeaderCaptionRole)
            return tr("Multi Mark");
        if (role == Qt::ToolTipRole)
            return tr("This column shows checkabled items if multi mark is enabled.");
        return QVariant();
    }
    // Once captions are set, a section beyond their end gets no caption rather than its column
    // name: with 3 captions, section 3 is empty.
    if (role == HeaderCaptionRole && !m_columnCaptionNames.isEmpty())
        return section < m_columnCaptionNames.size() ? QVariant(m_columnCaptionNames.at(section)) : QVariant();
    if (role == HeaderCaptionRole || role == Qt::DisplayRole) {
        if (!m_columnNames.isEmpty())
            return section < m_columnNames.size() ? QVariant(m_columnNames.at(section)) : QVariant();
        return section < m_defaultColumnNames.size() ? QVariant(m_defaultColumnNames.at(section)) : QVariant();
    }
    return QVariant();
}

// The row counts within its parent, so the first child row starts again with the first colour.
QVariant ZrGridModel::zebraColor(int row) const
{
    if (!m_commonColors)
        return QVariant();
    return row % 2 == 0 ? m_commonColors->alternativeRowColor1() : m_commonColors->alternativeRowColor2();
}

QVariant ZrGridModel::data(const QModelIndex &index, int role)
{
    if (!index.isValid())
        return QVariant();
    // Only the check state and the text are answered here. ExtendedDataRole must fall through to
    // the switch, because checkState() reads it for this very cell through getExtData() and would
    // otherwise never reach the item.
    if (m_useMultiMark && index.column() == m_multiMarkColumn) {
        if (role == Qt::CheckStateRole)
            return m_multiMark ? QVariant(static_cast<int>(checkState(index))) : QVariant();
        if (role == Qt::DisplayRole)
            return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
    case InternalDataRole:
    case ModelColumnDataRole:
        return internalData(index);
    case Qt::BackgroundRole: {
        const ZrGridItem *item = rowFromIndex(index);
        const int parentKey = item && item->parent() ? item->parent()->key() : 0;
        // Rows are remembered by position and parent key, with 0 for top-level rows, and not by
        // pointer. The highlight takes precedence over the zebra colour.
        const auto changed = m_recentlyChangedRows.constFind(RowKey(index.row(), parentKey));
        if (changed != m_recentlyChangedRows.constEnd()) {
            const int intensity = changed.value();
            // Full intensity 255 gives pure green (0, 255, 0); after one fading step, at 235, it
            // is (20, 255, 20), and it goes on towards white.
            return QBrush(QColor(255 - intensity, 255, 255 - intensity, 255));
        }
        if (m_zebraColorsEnabled)
            return zebraColor(index.row());
        return QVariant();
    }
    case ExtendedDataRole: {
        const ZrGridItem *item = rowFromIndex(index);
        return item ? item->extendedData() : QVariant();
    }
    case RecordIdRole:
        return idFromIndex(index);
    case ChildrenLoadedRole: {
        const ZrGridItem *item = rowFromIndex(index);
        // With 5 children announced and none loaded this compares 0 with 5 and gives false. An
        // item without a child list compares 0 with 0 and counts as loaded.
        return item ? QVariant(item->countChildsReal() == item->countChilds()) : QVariant(false);
    }
    default:
        return QVariant();
    }
}

// Invalid indexes are refused first, which is what lets invalidateById() pass on the result of a
// failed search unchecked.
bool ZrGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    switch (role) {
    case Qt::CheckStateRole: {
        const auto state = static_cast<Qt::CheckState>(value.toInt());
        // The new state goes into the row's extended data first; m_markedItems and the signals
        // follow only if it was stored, so the list and the item agree.
        if (!checkStateChanged(index, state))
            return false;
        const QModelIndex shown = viewIndex(index);
        // Persistent indexes follow their rows when others are inserted or removed, so the marks
        // stay on the right rows.
        const QPersistentModelIndex persistent(shown);
        if (state == Qt::Checked) {
            // Checking an item twice must not list it twice.
            if (!m_markedItems.contains(persistent))
                m_markedItems.append(persistent);
        } else {
            m_markedItems.removeAll(persistent);
        }
        emit itemToggled(state == Qt::Checked, shown);
        emit dataChanged(shown, shown);
        return true;
    }
    case ExtendedDataRole: {
        ZrGridItem *item = rowFromIndex(index);
        if (!item)
            return false;
        item->setExtendedData(value);
        const QModelIndex shown = viewIndex(index);
        emit dataChanged(shown, shown);
        return true;
    }
    case InvalidateRowRole:
    case InvalidateRowSilentRole: {
        ZrGridItem *item = rowFromIndex(index);
        ZrGridItem *parentItem = item ? item->parent() : nullptr;
        // A null parent item stands for a top-level row. The silent role is handed to the buffer,
        // whose signal then decides between highlighting the row and merely repainting it.
        m_buffer->invalidateByRow(index.row(), parentItem, role == InvalidateRowSilentRole);
        const QModelIndex parent = index.parent();
        // The whole row is repainted, since all its values are stale. The lower bound of 0 keeps
        // the last column from becoming -1 in a model without columns.
        emit dataChanged(this->index(index.row(), 0, parent),
                         this->index(index.row(), std::max(columnCount(parent) - 1, 0), parent));
        return true;
    }
    default:
        return false;
    }
}

Qt::ItemFlags ZrGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = ZrAbstractItemModel::flags(index);
    if (m_multiMark && index.isValid() && index.column() == m_multiMarkColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

// Returns the row's extended data object, creating and storing it on first use. The shared pointer
// sits in the item, so all columns of a row get the same object and changes made through it are
// seen by later callers. The first call for a row goes through setData() and therefore emits
// dataChanged(), even when it comes from a read of the check state.
QSharedPointer<ZrExtendedData> ZrGridModel::getExtData(const QModelIndex &index)
{
    const QVariant stored = data(index, ExtendedDataRole);
    if (stored.isValid() && stored.canConvert<ZrExtendedDataPtr>()) {
        ZrExtendedDataPtr existing = stored.value<ZrExtendedDataPtr>();
        if (existing)
            return existing;
    }
    // The shared pointer takes ownership of what createExtendedData() allocates, so an override
    // must return a new object each time. It is initialised before it is stored, so listeners to
    // dataChanged() see it complete.
    ZrExtendedDataPtr created(createExtendedData());
    initExtendedData(created.data(), index);
    setData(index, QVariant::fromValue(created), ExtendedDataRole);
    return created;
}

ZrExtendedData *ZrGridModel::createExtendedData()
{
    return new ZrExtendedData();
}

void ZrGridModel::initExtendedData(ZrExtendedData *, const QModelIndex &)
{
}

Qt::CheckState ZrGridModel::checkState(const QModelIndex &index)
{
    return getExtData(index)->checked();
}

bool ZrGridModel::checkStateChanged(const QModelIndex &index, Qt::CheckState state)
{
    ZrExtendedDataPtr extended = getExtData(index);
    if (!extended)
        return false;
    extended->setChecked(state);
    // The object is shared and already changed at this point; storing it again serves to report
    // the change and to tell whether the row has an item.
    return setData(index, QVariant::fromValue(extended), ExtendedDataRole);
}

QModelIndex ZrGridModel::indexOfId(int id)
{
    if (!m_buffer)
        return QModelIndex();
    return indexOfRow(m_buffer->indexByKey(id));
}

void ZrGridModel::invalidateById(int id)
{
    setData(indexOfId(id), QVariant(), InvalidateRowRole);
}

void ZrGridModel::invalidateByIdSilent(int id)
{
    setData(indexOfId(id), QVariant(), InvalidateRowSilentRole);
}

bool ZrGridModel::removeRow(int id)
{
    return removeRow(indexOfId(id));
}

bool ZrGridModel::removeRow(const QModelIndex &index)
{
    // The mark is dropped while the index still points at the row; once the row is removed, a
    // persistent index to it is invalid and could no longer be matched.
    m_markedItems.removeAll(QPersistentModelIndex(index));
    if (!index.isValid())
        return false;
    return removeRows(index.row(), 1, index.parent());
}

// Moves a block of rows with their subtrees by swapping identities instead of copying. Within one
// parent, a destination below the block names the row behind which the block ends up.
bool ZrGridModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int lastRow,
                           const QModelIndex &destinationParent, int destinationChild)
{
    if (!m_buffer || sourceRow < 0 || lastRow < sourceRow)
        return false;
    int landing = destinationChild;
    int told = destinationChild;
    // Taking the block out shifts the rows below it up, so the place of insertion differs from the
    // one Qt is told, which counts rows before the move. Moving rows 2 to 3 to destination 5 gives
    // landing 4 and told 6: of rows 0 to 7 the order becomes 0 1 4 5 2 3 6 7.
    if (sourceParent == destinationParent && destinationChild > lastRow) {
        landing = sourceRow + destinationChild - lastRow;
        told = destinationChild + 1;
    }
    // Qt refuses a move that would change nothing or would put rows below themselves; nothing has
    // been touched by then.
    if (!beginMoveRows(sourceParent, sourceRow, lastRow, destinationParent, told))
        return false;

    ZrGridItem *sourceItem = sourceParent.isValid() ? rowFromIndex(sourceParent) : nullptr;
    std::vector<std::unique_ptr<ZrGridItem>> moved;
    // Taken from the back, so that the numbers of the rows still to be taken stay right.
    for (int row = lastRow; row >= sourceRow; --row) {
        auto target = std::make_unique<ZrGridItem>(0);
        if (sourceItem)
            sourceItem->moveChildIdentity(row, *target);
        else
            m_buffer->moveIdentity(row, *target);
        moved.push_back(std::move(target));
    }

    ZrGridItem *destinationItem = destinationParent.isValid() ? rowFromIndex(destinationParent) : nullptr;
    if (destinationItem && destinationItem->possibleChildCount() > 0)
        m_buffer->rowAt(0, destinationItem, true);
    // The items were collected last row first, and each goes in at the same place, pushing the
    // earlier ones down. Rows 3 and 2 inserted at 4 thus end up as 2, 3, in their old order.
    for (const auto &item : moved) {
        if (destinationItem)
            destinationItem->insertChildIdentity(landing, *item);
        else
            m_buffer->insertIdentity(landing, *item);
    }
    endMoveRows();
    return true;
}

// Copies a row with its subtree to a new place and, if remove is set, deletes the source
// afterwards. Views see an insertion followed by a removal, not a move.
bool ZrGridModel::moveRow(const QModelIndex &sourceIndex, const QModelIndex &sourceParent,
                          const QModelIndex &destinationParent, int destinationRow, bool remove)
{
    if (!m_buffer || !sourceIndex.isValid())
        return false;
    // The insertion may shift the row of the source parent, for example when both lie at the top
    // level, so the index is kept in a form that follows.
    const QPersistentModelIndex keptSourceParent(sourceParent);
    int sourceRow = sourceIndex.row();
    ZrGridItem *sourceParentItem = sourceParent.isValid() ? rowFromIndex(sourceParent) : nullptr;
    ZrGridItem *sourceItem =
        sourceParentItem ? &sourceParentItem->childAt(sourceRow) : m_buffer->rowAt(sourceRow, nullptr, true);
    if (!sourceItem)
        return false;

    ZrGridItem *destinationItem = destinationParent.isValid() ? rowFromIndex(destinationParent) : nullptr;
    // Loaded before the insertion is announced, so that loading announces nothing inside it.
    if (destinationItem && destinationItem->possibleChildCount() > 0)
        m_buffer->rowAt(0, destinationItem, true);
    // Positions outside the range are pulled to the nearest end, because the row announced must be
    // the row really inserted.
    if (destinationItem)
        destinationRow = qBound(0, destinationRow, destinationItem->countChildsReal());
    else
        destinationRow = qBound(0, destinationRow, m_announcedRows);

    beginInsertRows(destinationParent, destinationRow, destinationRow);
    ZrGridItem *copy = nullptr;
    if (destinationItem) {
        // An empty child takes the place first; assign() below fills it and leaves its parent
        // pointer alone.
        ZrGridItem fresh(0);
        destinationItem->insertChildIdentity(destinationRow, fresh);
        copy = &destinationItem->childAt(destinationRow);
    } else {
        m_buffer->insert(destinationRow, 0, nullptr);
        copy = m_buffer->rowAt(destinationRow, nullptr, false);
        // Counted by hand, so that the next updateRowCount() finds no difference and does not
        // announce the row a second time.
        ++m_announcedRows;
    }
    copy->assign(*sourceItem);
    copy->setFetched(sourceItem->isFetched());
    endInsertRows();

    if (!remove)
        return true;
    const QModelIndex removeParent = keptSourceParent;
    // Within the same parent, a copy put at or above the source pushes the source down by one:
    // copying row 4 to row 2 leaves the source at 5. A copy below it, from 2 to 5, leaves it at 2.
    if (removeParent == destinationParent && destinationRow <= sourceRow)
        ++sourceRow;
    beginRemoveRows(removeParent, sourceRow, sourceRow);
    ZrGridItem *removeParentItem = removeParent.isValid() ? rowFromIndex(removeParent) : nullptr;
    if (removeParentItem) {
        removeParentItem->removeChild(sourceRow);
    } else {
        m_buffer->takeRow(sourceRow, nullptr);
        --m_announcedRows;
    }
    endRemoveRows();
    return true;
}

// Does not reorder anything itself; whoever listens to sorted() has to provide the new order.
void ZrGridModel::sort(int column, Qt::SortOrder order)
{
    emit sorted(column, order);
}

// With m_announcedRows at 0 the next updateRowCount() announces every row as new, and state 0 arms
// firstRowsReceived() again. The marks must go too, since their persistent indexes do not survive
// a model reset.
void ZrGridModel::reset()
{
    beginResetModelInternal();
    m_announcedRows = 0;
    m_firstRowsState = 0;
    m_markedItems.clear();
    endResetModelInternal();
}

void ZrGridModel::loadParentItems(int id)
{
    if (m_modelType != Tree || !m_buffer)
        return;
    // The temporary item only carries the key to the buffer and ends with this call.
    ZrGridItem item(id);
    // Reloading replaces children the views may hold: they start over.
    beginResetModelInternal();
    m_buffer->loadParentItems(&item);
    endResetModelInternal();
    updateRowCount();
}

int ZrGridModel::maxRows() const
{
    return m_buffer ? m_buffer->maxRows() : 0;
}

void ZrGridModel::setMaxRows(int maxRows)
{
    if (m_buffer)
        m_buffer->setMaxRows(maxRows);
}

bool ZrGridModel::isFetchFinished() const
{
    return m_buffer && m_buffer->isFetchFinished();
}

void ZrGridModel::setFetchedNotification(int id)
{
    if (m_buffer)
        m_buffer->setKey(id);
}

void ZrGridModel::setEntryAcceptFunc(const std::function<bool(int)> &accept)
{
    if (m_buffer)
        m_buffer->setEntryAcceptFunc(accept);
}

void ZrGridModel::setEntryBlackList(const QSet<int> &ids)
{
    if (m_buffer)
        m_buffer->setEntryBlackList(ids);
}

void ZrGridModel::setZebraColorsEnabled(bool aState)
{
    m_zebraColorsEnabled = aState;
}

// Switching off unchecks the marked rows first; layoutChanged() then makes the views ask for flags
// and check states again.
void ZrGridModel::setMultiMark(bool aState)
{
    m_multiMark = aState;
    if (!aState)
        resetMarkeditems();
    emit layoutChanged();
}

void ZrGridModel::startInvalidation(ZrGridItem *aRow)
{
    if (!aRow)
        return;
    // A row that changes again while it fades gets the full 255 back, because the insert replaces
    // its entry.
    const RowKey key(m_buffer->indexOf(aRow), aRow->parent() ? aRow->parent()->key() : 0);
    m_recentlyChangedRows.insert(key, 255);
    updateRecentlyChangedRows(false);
    if (!m_fadeTimer->isActive())
        m_fadeTimer->start(100);
}

// Repaints without touching m_recentlyChangedRows, so the row gets no highlight.
void ZrGridModel::startSilentInvalidation(ZrGridItem *aRow)
{
    const QModelIndex index = indexOfRow(aRow);
    if (index.isValid())
        emit dataChanged(index, index);
}

// Top-level rows are stored with parent key 0, which leads to the invalid root index here.
QModelIndex ZrGridModel::parentIndexOfKey(int parentKey) const
{
    if (parentKey <= 0)
        return QModelIndex();
    return indexOfRow(m_buffer->indexByKey(parentKey));
}

void ZrGridModel::updateRecentlyChangedRows(bool aDecrease)
{
    if (aDecrease) {
        for (auto entry = m_recentlyChangedRows.begin(); entry != m_recentlyChangedRows.end();) {
            // At 20 per tick of 100 ms, a highlight goes from 255 through 235 down to 15 after 12
            // ticks and ends on the 13th, after about 1.3 seconds.
            const int next = entry.value() - 20;
            // Held at 0, because data() subtracts the value from 255 and a negative one would
            // exceed the colour range.
            entry.value() = std::max(next, 0);
            const QModelIndex parent = parentIndexOfKey(entry.key().second);
            const QModelIndex first = index(entry.key().first, 0, parent);
            const QModelIndex last = index(entry.key().first, std::max(columnCount(parent) - 1, 0), parent);
            // A row that is gone since is skipped.
            if (first.isValid() && last.isValid())
                emit dataChanged(first, last);
            // Erased only after dataChanged(), and erase() returns the next entry, so the loop
            // goes on with a valid iterator.
            if (next <= 0)
                entry = m_recentlyChangedRows.erase(entry);
            else
                ++entry;
        }
    }
    // No tick is needed while nothing fades; startInvalidation() starts the timer again.
    if (m_recentlyChangedRows.isEmpty())
        m_fadeTimer->stop();
}

void ZrGridModel::translateForNotifyMarkedRowToIndex(ZrSqlKey aKey)
{
    // If the key arrives before the first count, the state jumps to 2: the updateRowCount() below
    // then goes straight to the slow interval and firstRowsReceived() is not emitted for this run.
    if (m_firstRowsState == 0)
        m_firstRowsState = 2;
    // Announced first, so that the index of a new top-level row is valid.
    updateRowCount();
    ZrGridItem *item = m_buffer->indexByKey(aKey);
    const int row = m_buffer->indexOf(item);
    QModelIndex found;
    if (item && item->parent())
        found = index(row, 0, indexOfRow(item->parent()));
    else if (item)
        found = index(row, 0, QModelIndex());
    // Emitted for an unknown key as well, then with an invalid index, so the receiver must check
    // it.
    emit forNotifyMarkedIndexFetched(QVariant(aKey), found);
}

// Field access and formatting

void ZrGridModel::gatherColumnDetails()
{
    // Rebuilt from scratch whenever the statement is prepared, since column positions may have
    // changed; until then getData() finds no field.
    m_fieldMap.clear();
    ZrSqlStatementAsync *statement = m_buffer ? m_buffer->getDataStatement() : nullptr;
    if (!statement)
        return;
    struct Texts
    {
        QString field, alias, tableAlias, table;
    };
    QVector<Texts> columns;
    // If the statement fails midway, the columns read up to that point are still mapped.
    try {
        const int count = statement->columnCount();
        for (int column = 0; column < count; ++column) {
            Texts texts;
            texts.field = statement->columnName(column);
            texts.alias = statement->columnAlias(column);
            texts.tableAlias = statement->columnTableAlias(column);
            texts.table = statement->columnTable(column);
            columns.append(texts);
        }
    } catch (const ZrSqlException &exception) {
        qDebug() << exception.what();
    }
    int tableChanges = 0;
    QString lastTable;
    for (const Texts &texts : qAsConst(columns)) {
        // Counts changes from one named table to the next, ignoring case and columns without a
        // table. Tables A, A, B give 2, and a return to A would give 3; a single table gives 1.
        if (!texts.table.isEmpty() && texts.table.compare(lastTable, Qt::CaseInsensitive) != 0) {
            ++tableChanges;
            lastTable = texts.table;
        }
    }
    for (int column = 0; column < columns.size(); ++column) {
        const Texts &texts = columns.at(column);
        QString key;
        // The most specific name wins: table alias with field, table alias with column alias,
        // table with column alias if more than one table was counted, and the bare column alias
        // otherwise. A field NAME of a table aliased T is thus found as T.NAME.
        if (!texts.tableAlias.isEmpty() && !texts.field.isEmpty())
            key = QStringLiteral("%1.%2").arg(texts.tableAlias, texts.field);
        else if (!texts.tableAlias.isEmpty() && !texts.alias.isEmpty())
            key = QStringLiteral("%1.%2").arg(texts.tableAlias, texts.alias);
        else if (tableChanges > 1 && !texts.table.isEmpty())
            key = QStringLiteral("%1.%2").arg(texts.table, texts.alias);
        else
            key = texts.alias;
        m_fieldMap.insert(key, column);
    }
}

// Reads another column of the same row by field name. The name is looked up in upper case while
// the map keeps names as the statement reports them, so only keys in upper case are found. An
// unknown field is logged and gives an invalid value, as does a role other than Qt::DisplayRole.
QVariant ZrGridModel::getData(const QString &field, const QModelIndex &index, int role)
{
    if (!index.isValid())
        return QVariant();
    const auto found = m_fieldMap.constFind(field.toUpper());
    if (found == m_fieldMap.constEnd()) {
        qDebug() << "Field not found: " + field;
        return QVariant();
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    // Row and internal pointer are taken over and only the column differs, so the new index
    // addresses the same item without a search for its parent.
    return internalData(createIndex(index.row(), found.value(), index.internalPointer()));
}

// The reverse of the map by a linear search; an empty string means the column is not mapped.
QString ZrGridModel::fieldForColumn(int column) const
{
    for (auto entry = m_fieldMap.constBegin(); entry != m_fieldMap.constEnd(); ++entry) {
        if (entry.value() == column)
            return entry.key();
    }
    return QString();
}

// An empty or unreadable date gives an empty text, because toString() of an invalid QDateTime is
// empty.
QVariant ZrGridModel::dataDate(const QString &field, const QModelIndex &index, int role)
{
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return getData(field, index, Qt::DisplayRole).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return data(index, role);
}

// Only the display text and the alignment are special; other roles, such as the background with
// its highlight, come from data().
QVariant ZrGridModel::dataNumber(const QString &field, const QModelIndex &index, int role, const QString &suffix)
{
    if (role == Qt::DisplayRole) {
        QString text = getData(field, index, Qt::DisplayRole).toString();
        if (!suffix.isEmpty())
            text += suffix;
        return text;
    }
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    return data(index, role);
}

QVariant ZrGridModel::dataTimes(const QString &secondsField, const QString &unitField, const QModelIndex &index,
                                int role)
{
    // timeFromField() takes the unit first and the seconds second, the reverse of this method's
    // order.
    if (role == Qt::DisplayRole)
        return timeFromField(unitField, secondsField, index);
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    return data(index, role);
}

QVariant ZrGridModel::timeFromField(const QString &unitField, const QString &secondsField, const QModelIndex &index)
{
    const QString unit = getData(unitField, index, Qt::DisplayRole).toString();
    const QString shown = unit == QLatin1String("H") ? QStringLiteral("h") : unit;
    bool ok = false;
    const double seconds = getData(secondsField, index, Qt::DisplayRole).toString().toDouble(&ok);
    // Zero and text that is no number leave the cell empty instead of showing a zero duration.
    if (!ok || seconds == 0)
        return QVariant();
    const double value = FromSeconds(seconds, unit, 8, 5);
    // The L in the pattern applies the locale's decimal sign: a value of 1.5 with unit H appears
    // as 1.50h or 1,50h. The unit is converted in its original spelling, and only the text uses
    // the small h.
    return QStringLiteral("%L1%2").arg(value, 0, 'f', 2).arg(shown);
}

QColor ZrGridModel::color(const QString &field, const QModelIndex &index)
{
    const int value = getData(field, index, Qt::DisplayRole).toInt();
    // 0 means that no colour is set and is reported as white, which dataWithColor() in turn treats
    // as no colour.
    if (value == 0)
        return QColor(Qt::white);
    return ConvertToQColor(value);
}

QVariant ZrGridModel::dataWithColor(const QString &textField, const QString &colorField, const QModelIndex &index,
                                    int role)
{
    if (role == Qt::DisplayRole)
        return getData(textField, index, Qt::DisplayRole);
    if (role == Qt::BackgroundRole) {
        const QColor value = color(colorField, index);
        // White, whether stored or standing for none, gives way to the model's own background, so
        // the highlight and the zebra rows stay visible.
        if (value != QColor(Qt::white))
            return value;
        return data(index, Qt::BackgroundRole);
    }
    return data(index, role);
}

QIcon ZrGridModel::colorIcon(QColor color)
{
    // Each colour's icon is built once and then shared by its rows. The key includes alpha, so
    // equal colours of different opacity get separate icons.
    const QRgb key = color.rgba();
    auto found = m_colorIcons.constFind(key);
    if (found != m_colorIcons.constEnd())
        return found.value();
    const QIcon icon = GetIconForColor(color);
    m_colorIcons.insert(key, icon);
    return icon;
}

QVariant ZrGridModel::dataWithIcon(const QString &textField, const QString &iconField, const QModelIndex &index,
                                   int role)
{
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return getData(textField, index, Qt::DisplayRole);
    if (role == Qt::DecorationRole) {
        const int id = getData(iconField, index, Qt::DisplayRole).toInt();
        // An id of 0, which a missing or non-numeric field also yields, means no icon.
        if (id == 0)
            return QVariant();
        // The cast makes the QVariant hold a plain QIcon, the type Qt's delegates recognise for
        // the decoration.
        return QVariant::fromValue(static_cast<QIcon>(ZrDatabaseIcons::instance()->icon(id).smallIcon()));
    }
    return data(index, role);
}

QVariant ZrGridModel::headerDataWithIcon(const QString &iconName, const QString &text, int role)
{
    if (role == Qt::DisplayRole)
        return text;
    if (role == Qt::DecorationRole)
        return QVariant::fromValue(static_cast<QIcon>(ZrIcon::FromStock(iconName, 16)));
    return QVariant();
}

// Offers the hand only while Alt is held down at the moment of the call.
QVariant ZrGridModel::getPointingHandCursor()
{
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier))
        return static_cast<int>(Qt::PointingHandCursor);
    return QVariant();
}

// Builds an outline number from the parent's number and the row's own; a negative number stands
// for the position in the parent. Row 2 below a parent numbered 2. gives 2.3.
QString ZrGridModel::number(const QModelIndex &index, int number)
{
    QString text = QStringLiteral("%1.").arg(number < 0 ? index.row() + 1 : number);
    const QModelIndex parent = index.parent();
    if (parent.isValid())
        text.prepend(parent.data(RowNumberRole).toString());
    return text;
}

void ZrGridModel::generateNumbers(const QModelIndex &parent)
{
    // Stopping here keeps the numbering from descending into children that are announced but not
    // loaded.
    if (parent.isValid() && !parent.data(ChildrenLoadedRole).toBool())
        return;
    const QString prefix = parent.isValid() ? parent.data(RowNumberRole).toString() : QString();
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        const QString text = prefix + QStringLiteral("%1.").arg(row + 1);
        // Only changed numbers are written, which spares the views needless updates. The row gets
        // its number before the recursion, because its children read it as their prefix.
        if (child.data(RowNumberRole).toString() != text)
            setData(child, text, RowNumberRole);
        generateNumbers(child);
    }
}

void ZrGridModel::markRecursively(const QModelIndex &parent, bool invert)
{
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex cell = index(row, m_multiMarkColumn, parent);
        Qt::CheckState state = Qt::Checked;
        // Anything but Qt::Checked, an invalid value included, turns into checked when inverting.
        if (invert && data(cell, Qt::CheckStateRole) == QVariant(static_cast<int>(Qt::Checked)))
            state = Qt::Unchecked;
        setData(cell, static_cast<int>(state), Qt::CheckStateRole);
        // Children hang on column 0, not on the multi mark column, so the descent needs its own
        // index.
        const QModelIndex first = index(row, 0, parent);
        if (hasChildren(first))
            markRecursively(first, invert);
    }
}

void ZrGridModel::markAllItems()
{
    markRecursively(QModelIndex(), false);
}

void ZrGridModel::invertMarkedItems()
{
    markRecursively(QModelIndex(), true);
}

void ZrGridModel::resetMarkeditems()
{
    // Works on a copy, because each setData() call removes an entry from m_markedItems and would
    // disturb a loop over the member itself.
    const QList<QPersistentModelIndex> marked = m_markedItems;
    for (const QPersistentModelIndex &index : marked) {
        if (index.isValid())
            setData(index, static_cast<int>(Qt::Unchecked), Qt::CheckStateRole);
    }
}
