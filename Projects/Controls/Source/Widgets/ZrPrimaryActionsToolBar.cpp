/*
 * A toolbar that cannot be moved, is allowed in the top area and shows text beside its icons.
 */
#include "ZrPrimaryActionsToolBar.h"

ZrPrimaryActionsToolBar::ZrPrimaryActionsToolBar(QWidget *parent)
    : QToolBar(parent)
{
    setWindowTitle(tr("Primary actions"));
    // QMainWindow::saveState() identifies toolbars by object name, so a changed name no longer
    // matches saved layouts.
    setObjectName(QStringLiteral("PrimaryActions"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAllowedAreas(Qt::TopToolBarArea);
}

ZrPrimaryActionsToolBar::~ZrPrimaryActionsToolBar() = default;
