/*
 * Adds emptying in place to Qt's form layout through clearLayout.
 */
#include "ZrFormLayout.h"

#include "ZrLayoutClearing.h"

ZrFormLayout::ZrFormLayout(QWidget *parent)
    : QFormLayout(parent)
{
}

ZrFormLayout::~ZrFormLayout() = default;

void ZrFormLayout::clear()
{
    clearLayout(this);
}
