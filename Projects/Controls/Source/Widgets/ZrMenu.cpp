/*
 * Passes title and parent straight on to QMenu and adds no behaviour of its own.
 */
#include "ZrMenu.h"

ZrMenu::ZrMenu(const QString &title, QWidget *parent)
    : QMenu(title, parent)
{
}

ZrMenu::ZrMenu(QWidget *parent)
    : QMenu(parent)
{
}

ZrMenu::~ZrMenu() = default;
