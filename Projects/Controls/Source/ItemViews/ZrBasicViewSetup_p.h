#pragma once

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QTreeView>

// What the raw table and tree views share: whole rows selected, several at a time, actions as the
// context menu, pixel scrolling, no stretched last column.
inline void ZrSetUpBasicView(QTreeView &view, QAbstractItemDelegate *delegate)
{
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
    view.setItemDelegate(delegate);
    view.setTabKeyNavigation(false);
    view.setMouseTracking(true);
    view.setUniformRowHeights(true);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.header()->setStretchLastSection(false);
}
