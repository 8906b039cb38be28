/*
 * A flat toolbar button that shows its action's icon and text side by side at a fixed, DPI-scaled
 * height.
 */
#include "ZrNamedToolbarButton.h"

#include "ZrHighDpi.h"
#include "ZrIcon.h"

ZrNamedToolbarButton::ZrNamedToolbarButton(QAction *action, QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button follows its default action, so text, icon and enabled state are changed on the
    // action.
    setDefaultAction(action);
    setAutoRaise(true);
    setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(25, this));
}

ZrNamedToolbarButton::~ZrNamedToolbarButton() = default;
