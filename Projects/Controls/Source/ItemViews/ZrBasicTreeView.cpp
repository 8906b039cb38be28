#include "ZrBasicTreeView.h"

#include "ZrBasicViewSetup_p.h"
#include "ZrStyledItemDelegate.h"

#include <QHeaderView>

ZrBasicTreeView::ZrBasicTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_delegate(new ZrStyledItemDelegate(this))
{
    ZrSetUpBasicView(*this, m_delegate);
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
}

void ZrBasicTreeView::setModel(QAbstractItemModel *model)
{
    // Qt ignores the model the view already has; announcing it would bind it a second time.
    if (model == this->model())
        return;
    QTreeView::setModel(model);
    emit modelChanged(model);
}

void ZrBasicTreeView::reset()
{
    QTreeView::reset();
    updateGeometries();
}
