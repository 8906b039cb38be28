/*
 * Declares a debug window that shows a main window's help context, and the extension that creates
 * this window and hands it to its base class.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrWidgetDebugInformationExtensionBase.h"
#include "ZrWidgetDebugInformationWindow.h"

class ZrMainWindow;

// The debug window of a main window, with its help context.
class ZRCONTROLS_EXPORT ZrMainWindowDebugInformationWindow : public ZrWidgetDebugInformationWindow
{
    Q_OBJECT

public:
    explicit ZrMainWindowDebugInformationWindow(ZrMainWindow *window);
    ~ZrMainWindowDebugInformationWindow() override;

protected:
    void firstShowEvent(QShowEvent *event) override;
};

// Created by the ZrMainWindow constructor; it makes the debug window at once, though the label is
// filled only on first show.
class ZRCONTROLS_EXPORT ZrMainWindowDebugInformationExtension : public ZrWidgetDebugInformationExtensionBase
{
    Q_OBJECT

public:
    explicit ZrMainWindowDebugInformationExtension(ZrMainWindow *window);
    ~ZrMainWindowDebugInformationExtension() override;
};
