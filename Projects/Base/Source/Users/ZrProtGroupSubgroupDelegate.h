#pragma once

#include "ZrBaseExport.h"

#include <QItemDelegate>

// Draws check box and text, the text on the item's background colour.
class ZRBASE_EXPORT ZrProtGroupSubgroupDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
