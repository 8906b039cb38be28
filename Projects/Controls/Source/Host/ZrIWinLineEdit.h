#pragma once

#include "ZrControlsExport.h"
#include "ZrIWinWidget.h"

class ZrString;

// A line edit for a host: its text through ZrString, so a C++ host only.
class ZRCONTROLS_EXPORT ZrIWinLineEdit : public ZrIWinWidget
{
public:
    ~ZrIWinLineEdit() override;

    virtual void getText(ZrString &text) = 0;
    virtual void setText(const ZrString &text) = 0;
};
