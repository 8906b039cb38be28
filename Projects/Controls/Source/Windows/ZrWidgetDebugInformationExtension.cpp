/*
 * Builds the debug window for the widget and hands it to the base, which deletes it.
 */
#include "ZrWidgetDebugInformationExtension.h"

#include "ZrWidgetDebugInformationWindow.h"

ZrWidgetDebugInformationExtension::ZrWidgetDebugInformationExtension(QWidget *widget)
    : ZrWidgetDebugInformationExtensionBase(widget, new ZrWidgetDebugInformationWindow(widget))
{
}

ZrWidgetDebugInformationExtension::~ZrWidgetDebugInformationExtension() = default;
