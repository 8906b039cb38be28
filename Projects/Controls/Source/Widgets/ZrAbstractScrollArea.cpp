/*
 * Construction passes the parent to QAbstractScrollArea; no further behaviour is added.
 */
#include "ZrAbstractScrollArea.h"

ZrAbstractScrollArea::ZrAbstractScrollArea(QWidget *parent)
    : QAbstractScrollArea(parent)
{
}

ZrAbstractScrollArea::~ZrAbstractScrollArea() = default;
