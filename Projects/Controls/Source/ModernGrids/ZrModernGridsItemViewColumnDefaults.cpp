/*
 * Reads hidden state, width and default sort order from a model's horizontal header data and
 * applies them to a header. The table and tree overloads only supply their header and a sort call;
 * the shared overload does the work. The model must already be set on the view, as the header
 * needs its sections before they can be hidden or resized.
 */
#include "ZrModernGridsItemViewColumnDefaults.h"

#include "ZrModernGridsHeaderSpecs.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

using namespace ZrModernGrids;

// The model is only referenced and must outlive this object.
ItemViewColumnDefaults::ItemViewColumnDefaults(const QAbstractItemModel *model, int defaultWidth)
    : m_model(model), m_defaultWidth(defaultWidth)
{
}

void ItemViewColumnDefaults::applyTo(QHeaderView *header, const SortFunction &sort) const
{
    const int columns = m_model->columnCount(QModelIndex());
    bool sortOrderSeen = false;
    for (int column = 0; column < columns; ++column) {
        const QVariant hidden = m_model->headerData(column, Qt::Horizontal, ColumnHiddenRole);
        const QVariant width = m_model->headerData(column, Qt::Horizontal, ColumnWidthRole);
        const QVariant order = m_model->headerData(column, Qt::Horizontal, ColumnDefaultSortOrderRole);
        // Only hides; a section that is already hidden is not shown again by a false or absent
        // value.
        if (hidden.isValid() && hidden.toBool())
            header->hideSection(column);
        if (order.isValid()) {
            // Any valid order counts, including 0 for ascending. If several columns have one, sort
            // is called for each from left to right.
            sort(column, static_cast<Qt::SortOrder>(order.toInt()));
            sortOrderSeen = true;
        }
        // Runs for hidden sections too; the header keeps that size for when the section is shown.
        header->resizeSection(column, width.isValid() ? width.toInt() : m_defaultWidth);
    }
    // Without any default order the first column is sorted ascending, so the view starts in a
    // defined order.
    if (!sortOrderSeen)
        sort(0, Qt::AscendingOrder);
}

void ItemViewColumnDefaults::applyTo(QTableView *view) const
{
    applyTo(view->horizontalHeader(), [view](int column, Qt::SortOrder order) { view->sortByColumn(column, order); });
}

void ItemViewColumnDefaults::applyTo(QTreeView *view) const
{
    applyTo(view->header(), [view](int column, Qt::SortOrder order) { view->sortByColumn(column, order); });
}
