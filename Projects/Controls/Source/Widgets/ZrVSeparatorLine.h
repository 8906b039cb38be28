#pragma once

#include "ZrControlsExport.h"
#include "ZrFrame.h"

// A short vertical line between groups of controls: 1 x 18 design pixels.
class ZRCONTROLS_EXPORT ZrVSeparatorLine : public ZrFrame
{
public:
    ZrVSeparatorLine();
    ~ZrVSeparatorLine() override;
};
