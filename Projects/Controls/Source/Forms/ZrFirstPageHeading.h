#pragma once

#include "ZrControlsExport.h"
#include "ZrPageHeading.h"

// The first heading of a page: no gap above it.
class ZRCONTROLS_EXPORT ZrFirstPageHeading : public ZrPageHeading
{
public:
    ZrFirstPageHeading(const QString &text, QWidget *parent = nullptr);
};
