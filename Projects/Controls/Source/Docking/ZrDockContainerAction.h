#pragma once

#include "ZrAction.h"
#include "ZrControlsExport.h"

#include <QPointer>

class QMenu;
class ZrDockContainer;

// A single command for a dock container: its text says where the dock windows go, its menu
// lists the container's layout keys.
class ZRCONTROLS_EXPORT ZrDockContainerAction : public ZrAction
{
    Q_OBJECT
public:
    ZrDockContainerAction(ZrDockContainer *container, QObject *parent);
    ~ZrDockContainerAction() override;

private slots:
    void updateState(bool checked);

private:
    // The menu has no parent: the action owns it.
    QPointer<QMenu> m_menu;
};
