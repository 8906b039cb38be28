/*
 * Feeds a chart view from a flat list of item pointers; each cell is read live from the bar at
 * that row and column. Rows enter and leave between the begin and end calls of
 * QAbstractTableModel, so attached views stay in step with the list. An item is deleted only after
 * its pointer has left the list, so a view reacting to the change cannot reach a dead item.
 */
#include "ZrBarChartModel.h"

#include "ZrBarChartModelBar.h"
#include "ZrBarChartModelItem.h"

#include <QBrush>

ZrBarChartModel::ZrBarChartModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ZrBarChartModel::~ZrBarChartModel()
{
    QList<ZrBarChartModelItem *> items = m_items;
    m_items.clear();
    // An item listed twice is deleted once.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    for (ZrBarChartModelItem *item : items) {
        // An item with a parent is left to that parent, which deletes its children itself.
        if (item && !item->parent())
            delete item;
    }
}

ZrBarChartModelItem *ZrBarChartModel::addItem()
{
    auto *item = new ZrBarChartModelItem;
    addItem(item);
    return item;
}

void ZrBarChartModel::addItem(ZrBarChartModelItem *item)
{
    if (!item)
        return;
    const int row = m_items.size();
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(item);
    endInsertRows();
}

ZrBarChartModelBar *ZrBarChartModel::itemAt(int row, int column)
{
    if (row < 0 || row >= m_items.size() || !m_items.at(row))
        return nullptr;
    ZrBarChartModelItem *item = m_items.at(row);
    return column >= 0 && column < item->barCount() ? item->barAt(column) : nullptr;
}

ZrBarChartModelItem *ZrBarChartModel::takeItem(int row)
{
    if (row < 0 || row >= m_items.size())
        return nullptr;
    beginRemoveRows(QModelIndex(), row, row);
    ZrBarChartModelItem *item = m_items.takeAt(row);
    endRemoveRows();
    return item;
}

// Walks backwards so that removing a row does not shift the rows still to be visited, and takes
// out every row that holds the pointer. A pointer that is not listed is left alone and not
// deleted.
void ZrBarChartModel::removeItem(ZrBarChartModelItem *item)
{
    bool found = false;
    for (int row = m_items.size() - 1; row >= 0; --row) {
        if (m_items.at(row) != item)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_items.removeAt(row);
        endRemoveRows();
        found = true;
    }
    if (found)
        delete item;
}

void ZrBarChartModel::clear()
{
    beginResetModel();
    QList<ZrBarChartModelItem *> items = m_items;
    m_items.clear();
    // Views drop their indexes here, before the items behind them are deleted. Items with a parent
    // go too, unlike in the destructor.
    endResetModel();
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    qDeleteAll(items);
}

// A table: nothing below a cell, or views would recurse into every cell.
int ZrBarChartModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

int ZrBarChartModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The widest row sets the count; data() answers the missing cells of shorter rows with an
    // empty value.
    int columns = 0;
    for (const ZrBarChartModelItem *item : m_items) {
        if (item)
            columns = qMax(columns, item->barCount());
    }
    return columns;
}

QVariant ZrBarChartModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    ZrBarChartModelItem *item = m_items.at(index.row());
    if (!item || index.column() >= item->barCount())
        return {};
    const ZrBarChartModelBar *bar = item->barAt(index.column());
    if (!bar || !bar->isVisible())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // A value of 30 with total 40 gives 75; with total 0 the percentage is 0 and the plain 30
        // is returned.
        const int percent = bar->percentValue();
        return percent != 0 ? percent : bar->value();
    }
    case Qt::DecorationRole:
        // A valid colour wins, so the gradient is used only while the colour is unset or invalid.
        if (bar->color().isValid())
            return bar->color();
        return QBrush(bar->gradient());
    case Qt::EditRole:
        return bar->description();
    case Qt::ToolTipRole:
        return bar->toolTip();
    case Qt::UserRole:
        return true;
    default:
        return {};
    }
}

QVariant ZrBarChartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0 || section >= m_items.size())
        return {};
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && m_items.at(section))
            return m_items.at(section)->itemDescription();
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
