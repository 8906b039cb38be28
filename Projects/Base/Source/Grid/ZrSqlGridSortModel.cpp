/*
 * Shows a position column over the grid model and lets rows be reordered by dragging. Each item
 * carries two cached positions in its user data: the stored one, read from the sort column, and
 * the shown one, which belongs to its present row. mimeData writes the dragged row numbers as
 * text, and dropMimeData moves those rows in the source model, discards the shown positions of the
 * affected range and asks for the moved rows to be selected. m_sortChanged records that the order
 * no longer matches the stored one.
 */
#include "ZrSqlGridSortModel.h"

#include "ZrGridBuffer.h"
#include "ZrGridColumnManager.h"
#include "ZrGridItem.h"
#include "ZrGridManager.h"
#include "ZrGridModel.h"

#include <QMimeData>

#include <algorithm>

namespace {

const QString s_sortMimeType = QStringLiteral("application/index.item");
// Item user data: the position a row shows while sorting, and its stored position.
const int s_sortShownPosition = 101;
const int s_sortStoredPosition = 102;

} // namespace

ZrSqlGridSortModel::ZrSqlGridSortModel(const std::shared_ptr<ZrGridBuffer> &buffer,
                                       ZrGridColumnManager *columnManager, ZrGridManager *gridManager,
                                       QObject *parent)
    : QIdentityProxyModel(parent)
    , m_columnManager(columnManager)
    , m_gridManager(gridManager)
    , m_buffer(buffer)
{
}

ZrSqlGridSortModel::~ZrSqlGridSortModel() = default;

bool ZrSqlGridSortModel::isPositionColumn(int section) const
{
    // The section is a view column and sortNumberColumn a logical one, so it is translated before
    // the comparison; a negative sortNumberColumn means there is none.
    return m_columnManager && m_columnManager->sortNumberColumn() >= 0
        && m_columnManager->translate(section) == m_columnManager->sortNumberColumn();
}

int ZrSqlGridSortModel::positionViewColumn() const
{
    if (!m_columnManager || m_columnManager->sortNumberColumn() < 0)
        return -1;
    return m_columnManager->reversTranslate(m_columnManager->sortNumberColumn());
}

// Answers for the position column itself while sort mode is allowed; other cells go to the source
// model.
QVariant ZrSqlGridSortModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_gridManager || !m_gridManager->isSortModeAllowed() || !isPositionColumn(index.column()))
        return QIdentityProxyModel::data(index, role);
    if (role != Qt::DisplayRole)
        return QVariant();
    ZrGridItem *item = m_buffer ? m_buffer->rowAt(index.row(), nullptr, true) : nullptr;
    if (!item)
        return QVariant();

    // Read once per item and then kept, so it still tells the original position after the row has
    // been moved.
    if (!item->userData(s_sortStoredPosition).isValid()) {
        const int sortColumn = m_columnManager->sortColumn();
        int sortId = 0;
        if (sortColumn >= 0 && sortColumn < item->countData())
            sortId = item->dataAt(sortColumn).asVariant().toString().toInt();
        // A sort value of 4 is passed on as 4 when sorting starts by one, otherwise as 5. Text
        // that is not a number counts as 0.
        item->setUserData(s_sortStoredPosition,
                          ZrGridModel::number(index, m_columnManager->isSortStartingByOne() ? sortId : sortId + 1));
    }
    const QString stored = item->userData(s_sortStoredPosition).toString();
    if (!m_gridManager->isSortModeEnabled() || !m_sortEnabled)
        return stored;

    // Made on first display and kept until dropMimeData clears it, which is what gives moved rows
    // a new number.
    if (!item->userData(s_sortShownPosition).isValid())
        item->setUserData(s_sortShownPosition, ZrGridModel::number(index, -1));
    const QString shown = item->userData(s_sortShownPosition).toString();
    if (shown != stored)
        m_sortChanged = true;
    return shown;
}

QVariant ZrSqlGridSortModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal && m_gridManager && m_gridManager->isSortModeAllowed()
        && isPositionColumn(section))
        return role == Qt::DisplayRole ? QVariant(tr("Pos.")) : QVariant();
    if (mapToSource(index(0, section)).isValid())
        return QIdentityProxyModel::headerData(section, orientation, role);
    // An empty grid keeps its captions.
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

QStringList ZrSqlGridSortModel::mimeTypes() const
{
    return {s_sortMimeType};
}

QMimeData *ZrSqlGridSortModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList rows;
    for (const QModelIndex &index : indexes) {
        if (!index.isValid())
            continue;
        const QString row = QString::number(index.row());
        // A selected row delivers one index per column but is listed once: cells in rows 4, 4 and
        // 2 give "4,2".
        if (!rows.contains(row))
            rows << row;
    }
    // Without data the view starts no drag.
    if (rows.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(s_sortMimeType, rows.join(QLatin1Char(',')).toLocal8Bit());
    return data;
}

// Moves the dragged rows together to the drop row, keeping their relative order. The row numbers
// in the data refer to the order at the time of the drag.
bool ZrSqlGridSortModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                      const QModelIndex &)
{
    if (action == Qt::IgnoreAction)
        return true;
    auto *source = qobject_cast<ZrGridModel *>(sourceModel());
    if (!data || !data->hasFormat(s_sortMimeType) || !source)
        return false;

    const int rows = rowCount();
    // Qt passes -1 when the drop is not between two rows; such a drop goes to the end.
    if (row < 0 || row > rows)
        row = rows;
    QList<int> listed;
    const QStringList parts = QString::fromLocal8Bit(data->data(s_sortMimeType)).split(QLatin1Char(','));
    for (const QString &part : parts) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        // Entries that are not numbers, lie outside the grid or repeat are left out; each
        // remaining number names one existing row.
        if (ok && number >= 0 && number < rows && !listed.contains(number))
            listed << number;
    }
    // The split into rows before and after the drop row, and the order of the moves, rely on
    // ascending numbers.
    std::sort(listed.begin(), listed.end());
    if (listed.isEmpty())
        return true;

    // Taking out the rows above the drop row shifts the target up by their count. Dragging rows 1,
    // 3 and 7 to row 5 gives below 2 and start 3, so they end at 3, 4 and 5: first 3 goes to 4,
    // then 1 to 3, then 7 to 5.
    const int below = int(std::count_if(listed.cbegin(), listed.cend(), [row](int n) { return n < row; }));
    const int start = row - below;
    // Rows before the drop row move down to it, the nearest first, the rows after it move up in
    // ascending order: each move leaves the rows still to move where they were.
    bool moved = true;
    for (int i = below - 1; i >= 0 && moved; --i) {
        const int target = start + i;
        if (listed.at(i) != target)
            moved = source->moveRows(QModelIndex(), listed.at(i), listed.at(i), QModelIndex(), target);
    }
    for (int i = below; i < listed.size() && moved; ++i) {
        const int target = start + i;
        if (listed.at(i) != target)
            moved = source->moveRows(QModelIndex(), listed.at(i), listed.at(i), QModelIndex(), target);
    }
    QList<int> recorded;
    for (int i = 0; i < listed.size(); ++i)
        recorded << start + i;

    // Moved rows keep their user data; the positions they showed are made anew.
    const int first = std::min(listed.first(), start);
    const int last = std::max(listed.last(), recorded.last());
    for (int n = first; n <= last; ++n) {
        if (ZrGridItem *item = m_buffer ? m_buffer->rowAt(n, nullptr, false) : nullptr)
            item->setUserData(s_sortShownPosition, QVariant());
    }
    const int column = positionViewColumn();
    // Skipped when there is no position column within the view.
    if (column >= 0 && column < columnCount())
        emit dataChanged(index(first, column), index(last, column));

    // Set before the failure check, because some rows may have moved before a later move failed.
    m_sortChanged = true;
    if (!moved)
        return false;
    emit selectRequested(recorded);
    return true;
}

Qt::DropActions ZrSqlGridSortModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::ItemFlags ZrSqlGridSortModel::flags(const QModelIndex &index) const
{
    // Dropping is enabled for the invalid index as well, which Qt asks about for places outside
    // the items; dragging needs a real cell.
    Qt::ItemFlags result = QIdentityProxyModel::flags(index) | Qt::ItemIsDropEnabled;
    if (index.isValid())
        result |= Qt::ItemIsDragEnabled;
    return result;
}

void ZrSqlGridSortModel::updatePosCol(int row)
{
    if (!m_gridManager || !m_gridManager->isSortModeAllowed())
        return;
    // Without a position column the view column is -1, the index is invalid and nothing is
    // emitted.
    const QModelIndex cell = index(row, positionViewColumn());
    if (cell.isValid())
        emit dataChanged(cell, cell, {});
}
