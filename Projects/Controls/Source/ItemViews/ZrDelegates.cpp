/*
 * Gives item delegates a common row height, grid, focus frame and hover band. The functions keep
 * no state between calls and take rectangle and palette from the option. Those that change the pen
 * save and restore the painter, so they can be called in between a delegate's own drawing steps.
 */
#include "ZrDelegates.h"

#include "ZrHighDpi.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace ZrDelegates {

QSize CalcSizeHint(const QStyleOptionViewItem &, const QModelIndex &, const QSize &size)
{
    return QSize(size.width(), GetDefaultRowHeight());
}

void DrawFocusRect(QPainter &painter, const QStyleOptionViewItem &option, const QStyle &style, const QWidget *widget)
{
    QStyleOptionFocusRect focus;
    focus.direction = option.direction;
    focus.rect = option.rect;
    focus.fontMetrics = option.fontMetrics;
    focus.palette = option.palette;
    focus.state = QStyle::State_None;
    focus.backgroundColor = option.palette.color(QPalette::Highlight);
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, widget);
}

void DrawGrid(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QRect rect = option.rect;
    if (rect.isNull())
        return;
    painter.save();
    painter.setPen(QPen(QBrush(QColor(224, 224, 224, 255)), 1, Qt::SolidLine));
    // Cells draw just their right and bottom edges, so neighbours do not double a line. The first
    // top-level row has no row above to supply its top line; row 0 under a parent does.
    if (index.row() == 0 && !index.parent().isValid())
        painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.restore();
}

void DrawHoverRect(QPainter &painter, const QStyleOptionViewItem &option, bool firstColumn, bool lastColumn)
{
    const QRect rect = option.rect;
    const QColor highlight = option.palette.color(QPalette::Highlight);
    painter.save();
    if (!option.state.testFlag(QStyle::State_Active)) {
        // The fill starts below the top line: a cell with top 0 and height 22 is filled from 1 to
        // 21.
        QRect fill = rect.translated(0, 1);
        fill.setHeight(fill.height() - 1);
        if (lastColumn)
            fill.setWidth(fill.width() - 1);
        if (firstColumn)
            fill.translate(1, 0);
        QColor faint = highlight;
        faint.setAlpha(1);
        painter.fillRect(fill, faint);
    }
    painter.setPen(QPen(QBrush(highlight.lighter(200)), 1, Qt::SolidLine));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    // Only the outer columns get a side line, so the cells of a hovered row join into one frame.
    if (firstColumn)
        painter.drawLine(QPoint(rect.left() + 1, rect.top()), QPoint(rect.left() + 1, rect.bottom()));
    if (lastColumn)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

int GetDefaultRowHeight()
{
    const double scaled = ZrHighDpi::getDpiAdjustedHeightF(22.0);
    const double icon = QApplication::style()->pixelMetric(QStyle::PM_ListViewIconSize) * 1.25;
    // With 16 pixel icons the icon term is 20 and 22 wins; with 24 pixel icons it is 30 and wins.
    // The cast drops fractions, so 27.5 becomes 27.
    return int(std::max(scaled, icon));
}

} // namespace ZrDelegates
