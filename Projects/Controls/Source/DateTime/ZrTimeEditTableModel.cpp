/*
 * Computes the picker's cells from row, column and mode, storing nothing but the mode. gridOf
 * bounds the cells, valueAt turns a cell into its hour or minute, and indexOfTime does the
 * reverse, so a change to one grid must be made in all three. A change of mode resets the model,
 * after which views must ask for everything again.
 */
#include "ZrTimeEditTableModel.h"

#include <QColor>
#include <QFont>

namespace {

struct Grid {
    int rows;
    int columns;
};

// An unknown mode has no cells.
Grid gridOf(int mode)
{
    switch (mode) {
    case 0: return {2, 12};
    case 1: return {2, 6};
    case 2: return {12, 5};
    default: return {0, 0};
    }
}

} // namespace

ZrTimeEditTableModel::ZrTimeEditTableModel(int mode, QObject *parent)
    : ZrAbstractItemModel(parent)
    , m_mode(mode)
{
}

ZrTimeEditTableModel::~ZrTimeEditTableModel() = default;

int ZrTimeEditTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : gridOf(m_mode).rows;
}

int ZrTimeEditTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : gridOf(m_mode).columns;
}

QModelIndex ZrTimeEditTableModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex checks against rowCount and columnCount, so an unknown mode, having no cells,
    // yields only invalid indexes.
    if (parent.isValid() || !hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ZrTimeEditTableModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

QVariant ZrTimeEditTableModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

Qt::ItemFlags ZrTimeEditTableModel::flags(const QModelIndex &index) const
{
    return QAbstractItemModel::flags(index);
}

// Row 1, column 3 is hour 15 in mode 0 and minute 45 in mode 1; row 7, column 3 is minute 38 in
// mode 2.
int ZrTimeEditTableModel::valueAt(int row, int column) const
{
    switch (m_mode) {
    case 0: return column + 12 * row;
    case 1: return 30 * row + 5 * column;
    default: return column + 5 * row;
    }
}

QVariant ZrTimeEditTableModel::data(const QModelIndex &index, int role)
{
    // The range is checked again because an index kept from the 12 x 5 grid can lie outside the 2
    // x 6 one.
    if (!index.isValid() || index.model() != this || !hasIndex(index.row(), index.column()))
        return QVariant();
    const int value = valueAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (m_mode == 0)
            return value;
        return QStringLiteral(":%1").arg(value, 2, 10, QLatin1Char('0'));
    case Qt::FontRole:
        // Bold marks every cell in mode 1 but only the first column in mode 2.
        if (m_mode != 0 && value % 5 == 0) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        return m_mode == 0 ? QVariant(QColor(Qt::lightGray)) : QVariant();
    case ValueRole:
        return value;
    default:
        return QVariant();
    }
}

bool ZrTimeEditTableModel::setMode(int mode)
{
    if (mode == m_mode)
        return false;
    // The reset makes attached views drop their current cell and selection; a caller that wants
    // them back must restore them.
    beginResetModel();
    m_mode = mode;
    endResetModel();
    return true;
}

int ZrTimeEditTableModel::mode() const
{
    return m_mode;
}

// For 14:37 this gives row 1, column 2 in mode 0, row 1, column 1 (minute 35) in mode 1, and row
// 7, column 2 in mode 2.
QModelIndex ZrTimeEditTableModel::indexOfTime(const QTime &time) const
{
    if (!time.isValid())
        return QModelIndex();
    const int hour = time.hour();
    const int minute = time.minute();
    switch (m_mode) {
    case 0: return index(hour / 12, hour % 12);
    case 1: return index(minute / 30, (minute % 30) / 5);
    case 2: return index(minute / 5, minute % 5);
    default: return QModelIndex();
    }
}
