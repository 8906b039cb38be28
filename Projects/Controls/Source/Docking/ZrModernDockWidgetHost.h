#pragma once

#include "ZrControlsExport.h"
#include "ZrMainWindow.h"

class ZrDockWidget;

// A main window that makes movable-only dock widgets and lays them out in rows in the left
// area: docks of one row side by side, each new row below the ones before.
class ZRCONTROLS_EXPORT ZrModernDockWidgetHost : public ZrMainWindow
{
    Q_OBJECT
public:
    explicit ZrModernDockWidgetHost(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // A dock of this window holding the widget, neither closable nor floatable; not added yet.
    ZrDockWidget *createDockWidget(const QString &title, QWidget *widget);
    // The same, with the row it goes to (its dynamic property "row").
    ZrDockWidget *setupDockWidget(const QString &title, QWidget *widget, int row);
    void layoutDeclarativeDockWidgets();
};
