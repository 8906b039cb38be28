/*
 * Paints a separator of fixed height, one grey pixel row above one white row. Antialiasing is off
 * so that each one-pixel line stays within its own row.
 */
#include "ZrModernGridLineWidget.h"

#include <QPainter>

ZrModernGridLineWidget::ZrModernGridLineWidget(QWidget *parent)
    : ZrWidget(parent)
{
    setFixedHeight(2);
    setContentsMargins(0, 0, 0, 0);
}

void ZrModernGridLineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(QStringLiteral("#828790")), 1));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(QPen(QColor(QStringLiteral("#FFFFFF")), 1));
    painter.drawLine(0, 1, width(), 1);
}
