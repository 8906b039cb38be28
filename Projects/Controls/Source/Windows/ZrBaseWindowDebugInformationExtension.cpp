/*
 * Gives the debug window of a base window one extra row, the help context, and hands that window
 * to the generic extension base.
 */
#include "ZrBaseWindowDebugInformationExtension.h"

#include "ZrBaseWindow.h"

ZrBaseWindowDebugInformationWindow::ZrBaseWindowDebugInformationWindow(ZrBaseWindow *window)
    : ZrWidgetDebugInformationWindow(window)
{
}

ZrBaseWindowDebugInformationWindow::~ZrBaseWindowDebugInformationWindow() = default;

void ZrBaseWindowDebugInformationWindow::firstShowEvent(QShowEvent *event)
{
    // The cast gives null when the inspected widget is missing or is not a ZrBaseWindow; the row
    // then stays, with an empty value.
    const auto *window = qobject_cast<const ZrBaseWindow *>(inspectedWidget());
    addLabel(QStringLiteral("Help context:"), window ? window->helpContext() : QString());
    ZrWidgetDebugInformationWindow::firstShowEvent(event);
}

ZrBaseWindowDebugInformationExtension::ZrBaseWindowDebugInformationExtension(ZrBaseWindow *window)
    : ZrWidgetDebugInformationExtensionBase(window, new ZrBaseWindowDebugInformationWindow(window))
{
}

ZrBaseWindowDebugInformationExtension::~ZrBaseWindowDebugInformationExtension() = default;
