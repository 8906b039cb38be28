/*
 * Pairs a debug window for a ZrBaseWindow with the extension that creates it and passes it to its
 * base class. The window fills in its own row at its first show, not in its constructor.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrWidgetDebugInformationExtensionBase.h"
#include "ZrWidgetDebugInformationWindow.h"

class ZrBaseWindow;

// The debug window of a base window, with its help context.
class ZRCONTROLS_EXPORT ZrBaseWindowDebugInformationWindow : public ZrWidgetDebugInformationWindow
{
    Q_OBJECT

public:
    explicit ZrBaseWindowDebugInformationWindow(ZrBaseWindow *window);
    ~ZrBaseWindowDebugInformationWindow() override;

protected:
    void firstShowEvent(QShowEvent *event) override;
};

class ZRCONTROLS_EXPORT ZrBaseWindowDebugInformationExtension : public ZrWidgetDebugInformationExtensionBase
{
    Q_OBJECT

public:
    explicit ZrBaseWindowDebugInformationExtension(ZrBaseWindow *window);
    ~ZrBaseWindowDebugInformationExtension() override;
};
