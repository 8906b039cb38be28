/*
 * Passes title and parent on to QToolBar and adds no behaviour.
 */
#include "ZrToolBar.h"

#include "ZrIcon.h"

ZrToolBar::ZrToolBar(const QString &title, QWidget *parent)
    : QToolBar(title, parent)
{
}

ZrToolBar::ZrToolBar(QWidget *parent)
    : QToolBar(parent)
{
}

ZrToolBar::~ZrToolBar() = default;
