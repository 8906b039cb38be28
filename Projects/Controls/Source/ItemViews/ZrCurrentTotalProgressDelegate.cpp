/*
 * Draws a cell as a progress bar while its current and total values differ, and otherwise leaves
 * it to the base class.
 */
#include "ZrCurrentTotalProgressDelegate.h"

#include <QApplication>
#include <QStyleOptionProgressBar>

namespace {
const int kCurrentRole = Qt::UserRole + 20;
const int kTotalRole = Qt::UserRole + 21;
}

ZrCurrentTotalProgressDelegate::ZrCurrentTotalProgressDelegate(QObject *parent)
    : ZrStyledItemDelegate(parent)
{
}

ZrCurrentTotalProgressDelegate::~ZrCurrentTotalProgressDelegate() = default;

void ZrCurrentTotalProgressDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const int current = index.data(kCurrentRole).toInt();
    const int total = index.data(kTotalRole).toInt();
    // Missing roles read as 0, so cells without a task end here, and Qt never gets a 0 to 0 range,
    // which it shows as a busy bar. With 3 of 10 the bar reads "3 / 10".
    if (total == 0 || total == current) {
        ZrStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionProgressBar bar;
    bar.rect = option.rect;
    bar.minimum = 0;
    bar.maximum = total;
    bar.progress = current;
    bar.text = QStringLiteral("%1 / %2").arg(current).arg(total);
    bar.textAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    bar.textVisible = true;
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter, nullptr);
}
