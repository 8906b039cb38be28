/*
 * Adds two ways of emptying to Qt's vertical box, one of which also deletes widgets.
 */
#include "ZrVBoxLayout.h"

#include "ZrLayoutClearing.h"

ZrVBoxLayout::ZrVBoxLayout(QWidget *parent)
    : QVBoxLayout(parent)
{
}

ZrVBoxLayout::~ZrVBoxLayout() = default;

void ZrVBoxLayout::clear()
{
    clearLayout(this);
}

void ZrVBoxLayout::clearCorrectly()
{
    ClearLayoutCorrectly(this);
}
