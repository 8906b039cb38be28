/*
 * Implements a vertical box whose rows touch each other and the edges.
 */
#include "ZrListLayout.h"

ZrListLayout::ZrListLayout(QWidget *parent)
    : QVBoxLayout(parent)
{
    setSpacing(0);
    setContentsMargins(0, 0, 0, 0);
}

ZrListLayout::~ZrListLayout() = default;
