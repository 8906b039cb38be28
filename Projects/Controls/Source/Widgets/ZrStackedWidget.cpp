/*
 * Passes the parent on to QStackedWidget, nothing more.
 */
#include "ZrStackedWidget.h"

ZrStackedWidget::ZrStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{
}

ZrStackedWidget::~ZrStackedWidget() = default;
