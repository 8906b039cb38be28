/*
 * A list whose height can be capped to a number of rows, measured when the cap is set.
 */
#include "ZrListWidget.h"

ZrListWidget::ZrListWidget(QWidget *parent)
    : QListWidget(parent)
{
}

ZrListWidget::~ZrListWidget() = default;

void ZrListWidget::setVisibleRowCount(int rows)
{
    if (rows <= 0)
        return;
    int rowHeight = QFontMetrics(font()).height();
    if (count() > 0)
        rowHeight = qMax(rowHeight, sizeHintForRow(0));
    // Three rows of 20 pixels with a 1-pixel frame give 3 * 20 + 2 * 1 = 62; later font or item
    // changes need another call.
    setMaximumHeight(rows * rowHeight + 2 * frameWidth());
}
