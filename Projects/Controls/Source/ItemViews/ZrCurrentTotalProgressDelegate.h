#pragma once

#include "ZrControlsExport.h"
#include "ZrStyledItemDelegate.h"

// Draws a progress bar "current / total" (Qt::UserRole + 20 and + 21) while a task runs, and
// the normal cell once it is done or has no total.
class ZRCONTROLS_EXPORT ZrCurrentTotalProgressDelegate : public ZrStyledItemDelegate
{
public:
    explicit ZrCurrentTotalProgressDelegate(QObject *parent = nullptr);
    ~ZrCurrentTotalProgressDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
