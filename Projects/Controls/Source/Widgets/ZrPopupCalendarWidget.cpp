/*
 * Moves a calendar to a point and shows it as a popup window, which Qt closes on a click outside.
 */
#include "ZrPopupCalendarWidget.h"

ZrPopupCalendarWidget::ZrPopupCalendarWidget(QWidget *parent)
    : QCalendarWidget(parent)
{
    // Makes it a top-level window even with a parent, so move() takes screen coordinates.
    setWindowFlags(Qt::Popup);
}

ZrPopupCalendarWidget::~ZrPopupCalendarWidget() = default;

void ZrPopupCalendarWidget::popup(const QPoint &point)
{
    move(point);
    show();
}

void ZrPopupCalendarWidget::popup(int x, int y)
{
    popup(QPoint(x, y));
}
