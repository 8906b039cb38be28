/*
 * Adds emptying in place to Qt's horizontal box, handing the work to clearLayout.
 */
#include "ZrHBoxLayout.h"

#include "ZrLayoutClearing.h"

ZrHBoxLayout::ZrHBoxLayout() = default;

ZrHBoxLayout::ZrHBoxLayout(QWidget *parent)
    : QHBoxLayout(parent)
{
}

ZrHBoxLayout::~ZrHBoxLayout() = default;

void ZrHBoxLayout::clear()
{
    clearLayout(this);
}
