/*
 * Extends a list view with an animation painted beneath the items, a menu popped up on request and
 * signals that report input and current-item changes. The event overrides add their own part and
 * pass the event on to a Qt base class, so selection, keyboard navigation and item painting stay
 * with Qt. The animation slots only make functions of the second base class reachable through
 * signal connections.
 */
#include "ZrListView.h"

#include "ZrMenu.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <stdexcept>

ZrListView::ZrListView(QWidget *parent)
    : QListView(parent)
    , ZrBackgroundAnimation(viewport())
{
    // setItemDelegate() does not take ownership, so the delegate can be a plain member of the
    // view.
    m_delegate.setShowGrid(false);
    setItemDelegate(&m_delegate);
    setAnimation(ZrBackgroundAnimationLoad, false);
}

ZrListView::~ZrListView()
{
    // The view must not paint through the delegate member while it goes.
    setItemDelegate(nullptr);
}

ZrMenu *ZrListView::contextMenu()
{
    return m_contextMenu;
}

const ZrMenu *ZrListView::contextMenu() const
{
    return m_contextMenu;
}

void ZrListView::setContextMenu(ZrMenu *menu)
{
    m_contextMenu = menu;
}

// With several rows selected, the result is the first entry of the selection model's unsorted
// list, not necessarily the topmost row.
int ZrListView::selectedRow() const
{
    if (selectionBehavior() != QAbstractItemView::SelectRows && selectionMode() != QAbstractItemView::SingleSelection)
        throw std::runtime_error("ItemViewSelectedRow() was called when the table is not in row-selection mode.");
    const QItemSelectionModel *selection = selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList indexes = selection->selectedIndexes();
    return indexes.isEmpty() ? -1 : indexes.first().row();
}

void ZrListView::startAnimation()
{
    // The qualified name is needed: an unqualified call would find this slot again and recurse.
    ZrBackgroundAnimation::startAnimation();
}

void ZrListView::stopAnimation()
{
    ZrBackgroundAnimation::stopAnimation();
}

void ZrListView::showAnimation()
{
    ZrBackgroundAnimation::showAnimation();
}

void ZrListView::hideAnimation()
{
    ZrBackgroundAnimation::hideAnimation();
}

void ZrListView::mousePressEvent(QMouseEvent *event)
{
    if (event->globalPos() != QPoint(0, 0)) {
        if (event->button() == Qt::LeftButton)
            emit leftButtonClicked(event->globalPos());
        else if (event->button() == Qt::MiddleButton)
            emit middleButtonClicked(event->globalPos());
    }
    QAbstractItemView::mousePressEvent(event);
}

void ZrListView::keyPressEvent(QKeyEvent *event)
{
    emit keyPressed(event);
    QAbstractItemView::keyPressEvent(event);
}

void ZrListView::paintEvent(QPaintEvent *event)
{
    paintAnimation(event);
    QListView::paintEvent(event);
}

void ZrListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenu)
        m_contextMenu->popup(event->globalPos());
    QAbstractScrollArea::contextMenuEvent(event);
}

void ZrListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class runs first, so receivers of changed() find its handling already done.
    QListView::currentChanged(current, previous);
    emit changed(current, previous);
}
