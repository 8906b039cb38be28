/*
 * Declares the ready-made pairing of the shortcut filter in the base with the standard debug
 * window for one widget.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrWidgetDebugInformationExtensionBase.h"

// The debug-information extension of any widget.
class ZRCONTROLS_EXPORT ZrWidgetDebugInformationExtension : public ZrWidgetDebugInformationExtensionBase
{
    Q_OBJECT

public:
    explicit ZrWidgetDebugInformationExtension(QWidget *widget);
    ~ZrWidgetDebugInformationExtension() override;
};
