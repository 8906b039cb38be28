#pragma once

#include "ZrControlsExport.h"

#include <QString>

// One choice of the assistant chooser; shared between the caller and the chooser, which
// compares items by pointer.
class ZRCONTROLS_EXPORT ZrAssistantChooserItem
{
public:
    ZrAssistantChooserItem();
    ZrAssistantChooserItem(const ZrAssistantChooserItem &other);
    ZrAssistantChooserItem &operator=(const ZrAssistantChooserItem &other);
    virtual ~ZrAssistantChooserItem();

    virtual QString getText() const = 0;
    virtual QString getToolTip() const = 0;
    virtual QString getWhatsThis() const = 0;
    virtual QString getIconName() const = 0;
};
