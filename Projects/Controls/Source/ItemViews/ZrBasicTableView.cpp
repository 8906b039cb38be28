#include "ZrBasicTableView.h"

#include "ZrStyledItemDelegate.h"

#include <QHeaderView>

// A table is a flat tree without root decoration.
ZrBasicTableView::ZrBasicTableView(QWidget *parent)
    : QTreeView(parent)
    , m_delegate(new ZrStyledItemDelegate(this))
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setItemDelegate(m_delegate);
    setTabKeyNavigation(false);
    setMouseTracking(true);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setHorizontalScrollMode(ScrollPerPixel);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setStretchLastSection(false);
}

void ZrBasicTableView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    emit modelChanged(model);
}

void ZrBasicTableView::reset()
{
    QTreeView::reset();
    updateGeometries();
}
