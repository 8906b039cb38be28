/*
 * Creates an action that is a separator from the start.
 */
#include "ZrSeperatorAction.h"

ZrSeperatorAction::ZrSeperatorAction(QObject *parent)
    : QAction(parent)
{
    setSeparator(true);
}

ZrSeperatorAction::~ZrSeperatorAction() = default;
