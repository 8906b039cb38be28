/*
 * Passes construction on to QScrollArea and adds no behaviour.
 */
#include "ZrScrollArea.h"

ZrScrollArea::ZrScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
}

ZrScrollArea::~ZrScrollArea() = default;
