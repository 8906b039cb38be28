/*
 * Adds a help context label to the general debug window and attaches that window to a main window
 * through the extension.
 */
#include "ZrMainWindowDebugInformationExtension.h"

#include "ZrMainWindow.h"

ZrMainWindowDebugInformationWindow::ZrMainWindowDebugInformationWindow(ZrMainWindow *window)
    : ZrWidgetDebugInformationWindow(window)
{
}

ZrMainWindowDebugInformationWindow::~ZrMainWindowDebugInformationWindow() = default;

void ZrMainWindowDebugInformationWindow::firstShowEvent(QShowEvent *event)
{
    // Read on first show, not on construction: ZrMainWindow creates the extension in its own
    // constructor, before a custom help context can be set.
    auto *window = qobject_cast<ZrMainWindow *>(inspectedWidget());
    addLabel(QStringLiteral("Help context:"), window ? window->helpContext() : QString());
    ZrWidgetDebugInformationWindow::firstShowEvent(event);
}

ZrMainWindowDebugInformationExtension::ZrMainWindowDebugInformationExtension(ZrMainWindow *window)
    : ZrWidgetDebugInformationExtensionBase(window, new ZrMainWindowDebugInformationWindow(window))
{
}

ZrMainWindowDebugInformationExtension::~ZrMainWindowDebugInformationExtension() = default;
