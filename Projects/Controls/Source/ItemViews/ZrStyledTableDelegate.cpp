/*
 * Paints table cells so that hover covers a whole row, not just the cell under the mouse. The
 * owner reports the hovered row through setHoveredRow, and paint compares it with the row of each
 * cell. The style draws the content first, then exactly one of focus frame, hover frame or grid
 * goes on top.
 */
#include "ZrStyledTableDelegate.h"

#include "ZrDelegates.h"

#include <QApplication>
#include <QPainter>
#include <QTableView>
#include <QTreeView>

ZrStyledTableDelegate::ZrStyledTableDelegate(QTableView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_styleTreeView(std::make_unique<QTreeView>())
{
}

ZrStyledTableDelegate::~ZrStyledTableDelegate() = default;

// An invalid index ends the hover. Only the state is stored, so the caller has to repaint the rows
// concerned.
void ZrStyledTableDelegate::setHoveredRow(const QModelIndex &index)
{
    m_hasHoveredRow = index.isValid();
    if (m_hasHoveredRow)
        m_hoveredRow = index.row();
}

int ZrStyledTableDelegate::getLastColumn() const
{
    // Without a view or model the result is -1, which matches no real column; with five columns it
    // is 4.
    if (!m_view || !m_view->model())
        return -1;
    return m_view->model()->columnCount(m_view->rootIndex()) - 1;
}

void ZrStyledTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!painter)
        return;
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const bool hasFocus = cell.state.testFlag(QStyle::State_HasFocus);
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    const bool hovered = m_hasHoveredRow && m_hoveredRow == index.row();
    // Overwrites the state the view passed in, which covers only the cell under the mouse.
    cell.state.setFlag(QStyle::State_MouseOver, hovered);

    // The content is drawn from a copy, so the state changes below do not reach the frame and grid
    // calls.
    QStyleOptionViewItem drawing = cell;
    const bool selectedHover = hovered && selected;
    if (selectedHover) {
        // The selection keeps its active colour and shows no hover colour.
        drawing.state &= ~QStyle::State_MouseOver;
        drawing.state |= QStyle::State_Active;
    }
    const QWidget *widget = m_view ? static_cast<const QWidget *>(m_view.data()) : nullptr;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &drawing, painter, m_styleTreeView.get());

    // Focus wins over hover. The hover frame is told which cells are first and last, as it spans
    // the row.
    if (hasFocus)
        ZrDelegates::DrawFocusRect(*painter, cell, *style, widget);
    else if (selectedHover)
        ZrDelegates::DrawHoverRect(*painter, cell, index.column() == 0, index.column() == getLastColumn());
    else
        ZrDelegates::DrawGrid(*painter, cell, index);
}

QSize ZrStyledTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return ZrDelegates::CalcSizeHint(option, index, QStyledItemDelegate::sizeHint(option, index));
}
