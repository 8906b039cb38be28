/*
 * Passes the file and parent on to QSvgWidget, nothing more.
 */
#include "ZrSvgWidget.h"

ZrSvgWidget::ZrSvgWidget(const QString &file, QWidget *parent)
    : QSvgWidget(file, parent)
{
}

ZrSvgWidget::ZrSvgWidget(QWidget *parent)
    : QSvgWidget(parent)
{
}

ZrSvgWidget::~ZrSvgWidget() = default;
