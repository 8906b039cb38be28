#pragma once

#include "ZrControlsExport.h"
#include "ZrLabel.h"

// A grey status line with bold white text, 26 pixels high.
class ZRCONTROLS_EXPORT ZrStatusBar : public ZrLabel
{
public:
    explicit ZrStatusBar(const QString &text = QString(), QWidget *parent = nullptr);
    ~ZrStatusBar() override;
};
