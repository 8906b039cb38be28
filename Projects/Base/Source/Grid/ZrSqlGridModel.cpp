/*
 * Puts a column mapping between the views and the table model: cell access translates the view
 * column to the manager's logical column and then calls the base class. Check marks are stored
 * apart from the rows, as a list of record ids without duplicates. Adding or removing the check
 * box column and showing or hiding a column are announced to the views as column changes.
 */
#include "ZrSqlGridModel.h"

#include "ZrGridColumnManager.h"

ZrSqlGridModel::ZrSqlGridModel(const std::shared_ptr<ZrSqlGridBuffer> &buffer, QObject *parent)
    : ZrTableGridModel(buffer, parent)
{
}

ZrSqlGridModel::~ZrSqlGridModel() = default;

void ZrSqlGridModel::setColumnManager(ZrGridColumnManager *manager)
{
    // A different manager can change the count and order of all columns at once, so the views are
    // told to reset instead of getting single column changes.
    beginResetModel();
    if (m_columnManager)
        disconnect(m_columnManager, &ZrGridColumnManager::columnVisibilityChanged, this,
                   &ZrSqlGridModel::handleColumnVisibilityChange);
    m_columnManager = manager;
    if (m_columnManager)
        connect(m_columnManager, &ZrGridColumnManager::columnVisibilityChanged, this,
                &ZrSqlGridModel::handleColumnVisibilityChange);
    endResetModel();
}

QModelIndex ZrSqlGridModel::translated(const QModelIndex &index) const
{
    if (!m_columnManager || !index.isValid())
        return index;
    // Row and internal pointer are kept, so the new index still refers to the same item and
    // differs in its column alone.
    return createIndex(index.row(), m_columnManager->translate(index.column()), index.internalPointer());
}

QModelIndex ZrSqlGridModel::viewIndex(const QModelIndex &index) const
{
    if (!m_columnManager || !index.isValid())
        return index;
    // The reverse of translated, from a logical column to its place in the view.
    return createIndex(index.row(), m_columnManager->reversTranslate(index.column()), index.internalPointer());
}

int ZrSqlGridModel::columnCount(const QModelIndex &parent) const
{
    // With five visible columns and multi-mark on, the result is 6 and the check box column has
    // view index 5.
    const int columns = m_columnManager ? m_columnManager->visibleColumns() : ZrTableGridModel::columnCount(parent);
    return columns + (useMultiMark() ? 1 : 0);
}

QVariant ZrSqlGridModel::data(const QModelIndex &index, int role)
{
    // For this role the index already carries a model column; translating it would pick another
    // one. headerData makes the same exception.
    if (role == ModelColumnDataRole)
        return ZrTableGridModel::data(index, role);
    return ZrTableGridModel::data(translated(index), role);
}

bool ZrSqlGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return ZrTableGridModel::setData(translated(index), value, role);
}

Qt::ItemFlags ZrSqlGridModel::flags(const QModelIndex &index) const
{
    return ZrTableGridModel::flags(translated(index));
}

QVariant ZrSqlGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return QVariant();
    if (m_columnManager && role != ModelColumnDataRole)
        section = m_columnManager->translate(section);
    return ZrTableGridModel::headerData(section, orientation, role);
}

Qt::CheckState ZrSqlGridModel::checkState(const QModelIndex &index)
{
    return m_checkedIds.contains(data(index, RecordIdRole).toInt()) ? Qt::Checked : Qt::Unchecked;
}

bool ZrSqlGridModel::checkStateChanged(const QModelIndex &index, Qt::CheckState state)
{
    const int id = data(index, RecordIdRole).toInt();
    if (state == Qt::Checked) {
        // Keeps each id in the list once, so the single removeOne below is enough to uncheck it.
        if (!m_checkedIds.contains(id))
            m_checkedIds.append(id);
    } else {
        m_checkedIds.removeOne(id);
    }
    emit checksChanged();
    return true;
}

void ZrSqlGridModel::clearChecks()
{
    // Emits no checksChanged; a caller that needs the views or listeners to know must see to it.
    m_checkedIds.clear();
}

// Adds or removes the check box column. The count is taken before the flag changes because
// columnCount depends on it: from five visible columns, enabling inserts at 5, and disabling later
// sees six and removes 5.
void ZrSqlGridModel::setMultiMarkEnabled(bool enabled)
{
    if (enabled && useMultiMark())
        return;
    const int columns = columnCount();
    int column = 1;
    bool removing = false;
    if (enabled) {
        beginInsertColumns(QModelIndex(), columns, columns);
        // The base class works with logical columns, so the mark column is placed after the last
        // of these, not after the last visible one: with eight logical columns, five of them
        // visible, it is 8.
        column = m_columnManager ? m_columnManager->columns() : ZrTableGridModel::columnCount();
    } else if (useMultiMark()) {
        // The marks are cleared while their column is still there to announce them.
        setMultiMark(false);
        // The check box column is the last view column.
        beginRemoveColumns(QModelIndex(), columns - 1, columns - 1);
        // Remembered because useMultiMark() is already false when the removal has to be ended.
        removing = true;
    }
    setMultiMarkColumn(column);
    setUseMultiMark(enabled);
    setMultiMark(enabled);
    if (m_columnManager)
        m_columnManager->registerMultiMarkColumn(enabled);
    if (enabled)
        endInsertColumns();
    else if (removing)
        endRemoveColumns();
}

void ZrSqlGridModel::handleColumnVisibilityChange(int aIndex, bool aVisible)
{
    if (aVisible) {
        // The views count visible positions, so the logical index of a shown column is mapped
        // first. Nothing is inserted between begin and end, as the columns themselves belong to
        // the manager.
        const int position = m_columnManager ? m_columnManager->reversTranslate(aIndex) : aIndex;
        beginInsertColumns(QModelIndex(), position, position);
        endInsertColumns();
    } else if (aIndex < columnCount()) {
        beginRemoveColumns(QModelIndex(), aIndex, aIndex);
        endRemoveColumns();
    }
}
