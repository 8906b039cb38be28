#pragma once

#include "ZrControlsExport.h"
#include "ZrMainWindowDockWidgetGroup.h"

#include <QAction>
#include <QPointer>

class QMenu;

// The window menu of a dock group: the leading dock's close action, one entry per child dock and
// "Open all dock windows", rebuilt each time before the menu shows.
class ZRCONTROLS_EXPORT ZrDockWindowContextMenuAction : public QAction
{
    Q_OBJECT
public:
    ZrDockWindowContextMenuAction(ZrMainWindowDockWidgetGroup *group, QWidget *parent);
    ~ZrDockWindowContextMenuAction() override;

private slots:
    void updateWindowActions();

private:
    // The group may go first: a later rebuild does nothing.
    QPointer<ZrMainWindowDockWidgetGroup> m_group;
    QPointer<QMenu> m_menu;
    // The container's toggle copy of the last rebuild; replaced at each rebuild.
    QPointer<QAction> m_toggleCopy;
};
