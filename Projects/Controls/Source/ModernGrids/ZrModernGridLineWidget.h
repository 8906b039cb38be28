#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

// The etched separator line of the modern grid panel: two pixels, grey over white.
class ZRCONTROLS_EXPORT ZrModernGridLineWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrModernGridLineWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
