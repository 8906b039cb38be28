/*
 * Adds emptying in place to Qt's grid layout, handing the work to clearLayout.
 */
#include "ZrGridLayout.h"

#include "ZrLayoutClearing.h"

ZrGridLayout::ZrGridLayout() = default;

ZrGridLayout::ZrGridLayout(QWidget *parent)
    : QGridLayout(parent)
{
}

ZrGridLayout::~ZrGridLayout() = default;

void ZrGridLayout::clear()
{
    clearLayout(this);
}
