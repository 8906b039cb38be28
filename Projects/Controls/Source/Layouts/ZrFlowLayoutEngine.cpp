/*
 * Computes gaps, positions and sizes for layouts that wrap their items into lines. The functions
 * keep no state: the calling layout passes itself and its items. doLayout does the walk and falls
 * back on itemSpacing for a gap of -1, which is what smartSpacing returns when there is no parent.
 */
#include "ZrFlowLayoutEngine_p.h"

namespace ZrFlowLayoutEngine {

int smartSpacing(const QLayout &layout, QStyle::PixelMetric pm)
{
    QObject *parent = layout.parent();
    if (!parent)
        return -1;
    if (parent->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(parent);
        return widget->style()->pixelMetric(pm, nullptr, widget);
    }
    // A layout's parent is a widget or another layout, so the cast holds here.
    return static_cast<QLayout *>(parent)->spacing();
}

int itemSpacing(const QLayout &layout, QLayoutItem *item, Qt::Orientation orientation)
{
    const QWidget *widget = item->widget();
    if (!widget)
        widget = layout.parentWidget();
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
}

int doLayout(const QLayout &layout, const QList<QLayoutItem *> &items, int hSpacing, int vSpacing,
             const QRect &rect, bool measuring)
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    layout.getContentsMargins(&left, &top, &right, &bottom);
    // QRect::adjusted moves edges, so right and bottom need the minus sign.
    const QRect effective = rect.adjusted(left, top, -right, -bottom);
    int x = effective.x();
    int y = effective.y();
    int lineHeight = 0;

    for (QLayoutItem *item : items) {
        // The stored and smart spacings are the same for every item; only the style fallback
        // depends on the item.
        const int spaceX = hSpacing == -1 ? itemSpacing(layout, item, Qt::Horizontal) : hSpacing;
        const int spaceY = vSpacing == -1 ? itemSpacing(layout, item, Qt::Vertical) : vSpacing;
        const QSize hint = item->sizeHint();
        int next = x + hint.width() + spaceX;
        // In width 100 with gap 10, 40-wide items start at 0 and 50; a third at 100 would end past
        // the edge and wraps. The lineHeight test keeps an item wider than the whole line from
        // wrapping off a line that is still empty.
        if (next - spaceX > effective.right() && lineHeight > 0) {
            x = effective.x();
            y = y + lineHeight + spaceY;
            next = x + hint.width() + spaceX;
            lineHeight = 0;
        }
        if (!measuring)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = next;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // y already includes the top margin: margins of 9, two 20-high lines and a gap of 6 give 35 +
    // 20 + 9 = 64.
    return y + lineHeight - rect.y() + bottom;
}

QSize minimumSize(const QLayout &layout, const QList<QLayoutItem *> &items)
{
    QSize size;
    for (const QLayoutItem *item : items)
        size = size.expandedTo(item->minimumSize());
    // The uniform margin: -1 while the four differ or are left to the style.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const int margin = layout.margin();
    QT_WARNING_POP
    size += QSize(2 * margin, 2 * margin);
    return size;
}

} // namespace ZrFlowLayoutEngine
