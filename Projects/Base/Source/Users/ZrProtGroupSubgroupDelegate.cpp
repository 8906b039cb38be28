/*
 * Paints an item in place of the standard delegate: check box and text are measured first,
 * arranged by doLayout, and then drawn. Only the text area gets the item's background colour.
 */
#include "ZrProtGroupSubgroupDelegate.h"

#include <QBrush>
#include <QColor>
#include <QPainter>

void ZrProtGroupSubgroupDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const QStyleOptionViewItem opt = setOptions(index, option);
    const QString text = index.data(Qt::DisplayRole).toString();
    QRect checkRect;
    Qt::CheckState checkState = Qt::Unchecked;
    const QVariant checkValue = index.data(Qt::CheckStateRole);
    if (checkValue.isValid()) {
        checkRect = doCheck(opt, opt.rect, checkValue);
        checkState = static_cast<Qt::CheckState>(checkValue.toInt());
    }
    // Left empty, so no room is kept for an icon.
    QRect decorationRect;
    QRect textRect = textRectangle(painter, opt.rect, opt.font, text);
    doLayout(opt, &checkRect, &decorationRect, &textRect, false);

    painter->save();
    const QVariant background = index.data(Qt::BackgroundRole);
    // The model may deliver a colour or a brush. With neither, the result is an empty brush that
    // fills nothing.
    const QBrush brush = background.userType() == QMetaType::QColor ? QBrush(background.value<QColor>())
                                                                     : background.value<QBrush>();
    // The fill has to come before the text, which it would otherwise cover.
    painter->fillRect(textRect.adjusted(1, 0, -1, 0), brush);
    drawCheck(painter, opt, checkRect, checkState);
    drawDisplay(painter, opt, textRect, text);
    drawFocus(painter, opt, textRect);
    painter->restore();
}
