/*
 * Fits a flat button to an action. The scaled width serves both sides, so it stays square.
 */
#include "ZrToolbarButton.h"

#include "ZrHighDpi.h"
#include "ZrIcon.h"

ZrToolbarButton::ZrToolbarButton(QAction *action, QWidget *parent)
    : QToolButton(parent)
{
    setDefaultAction(action);
    setAutoRaise(true);
    const int side = ZrHighDpi::getDpiAdjustedWidth(25, this);
    setFixedSize(side, side);
}

ZrToolbarButton::~ZrToolbarButton() = default;
