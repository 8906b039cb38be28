#pragma once

#include "ZrControlsExport.h"
#include "ZrFrame.h"

// A sunken horizontal line one design pixel high.
class ZRCONTROLS_EXPORT ZrHSeparatorLine : public ZrFrame
{
public:
    ZrHSeparatorLine();
    ~ZrHSeparatorLine() override;
};
