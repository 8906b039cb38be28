#pragma once

#include "ZrCoreExport.h"
#include "ZrIpcOpenWindow.h"
#include "ZrOpenableWindows.h"

// Opens the suite's standard windows through the IPC object of the program that shows them,
// which starts that program when it does not run. openCad brings the CAD program's own main
// window to the front, or elsewhere posts Ctrl+Shift+C to the application. A factory that
// yields no object makes every operation do nothing.
class ZRCORE_EXPORT ZrIpcOpenableWindows : public ZrOpenableWindows
{
public:
    explicit ZrIpcOpenableWindows(ZrIpcObjectFactory factory);

    void openStartCenter() override;
    void openProjects() override;
    void openAddresses() override;
    void openGlobalHistory() override;
    void openGlobalEvents() override;
    void openGlobalTodos() override;
    void openGlobalEMailInbox() override;
    void openGlobalEMailOutbox() override;
    void openGlobalEmailsInTransit() override;
    void openCalendar() override;
    void openDossier() override;
    void openNotifier() override;
    void openCad() override;
    void openWindowList() override;

private:
    void execute(const char *command);

    ZrIpcObjectFactory m_factory;
};
