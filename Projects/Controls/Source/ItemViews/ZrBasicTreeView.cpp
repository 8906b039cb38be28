#include "ZrBasicTreeView.h"

#include "ZrStyledItemDelegate.h"

#include <QHeaderView>

ZrBasicTreeView::ZrBasicTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_delegate(new ZrStyledItemDelegate(this))
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setItemDelegate(m_delegate);
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setTabKeyNavigation(false);
    setMouseTracking(true);
    setUniformRowHeights(true);
    setHorizontalScrollMode(ScrollPerPixel);
    header()->setStretchLastSection(false);
}

void ZrBasicTreeView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    emit modelChanged(model);
}

void ZrBasicTreeView::reset()
{
    QTreeView::reset();
    updateGeometries();
}
