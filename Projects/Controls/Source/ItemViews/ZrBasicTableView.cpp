#include "ZrBasicTableView.h"

#include "ZrBasicViewSetup_p.h"
#include "ZrStyledItemDelegate.h"

#include <QHeaderView>

// A table is a flat tree without root decoration.
ZrBasicTableView::ZrBasicTableView(QWidget *parent)
    : QTreeView(parent)
    , m_delegate(new ZrStyledItemDelegate(this))
{
    ZrSetUpBasicView(*this, m_delegate);
    setRootIsDecorated(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
}

void ZrBasicTableView::setModel(QAbstractItemModel *model)
{
    // Qt ignores the model the view already has; announcing it would bind it a second time.
    if (model == this->model())
        return;
    QTreeView::setModel(model);
    emit modelChanged(model);
}

void ZrBasicTableView::reset()
{
    QTreeView::reset();
    updateGeometries();
}
