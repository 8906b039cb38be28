#pragma once

#include "ZrControlsExport.h"

#include <QDoubleSpinBox>

// A spin box for amounts from 0 to 2,000,000,000 without arrow buttons.
class ZRCONTROLS_EXPORT ZrPriceSpinBox : public QDoubleSpinBox
{
public:
    ZrPriceSpinBox(int decimals, QWidget *parent);
    explicit ZrPriceSpinBox(QWidget *parent = nullptr);
    ~ZrPriceSpinBox() override;
};
