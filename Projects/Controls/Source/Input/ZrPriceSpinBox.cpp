/*
 * Configures a QDoubleSpinBox once, in the constructor; the lower bound of 0 is Qt's own default.
 */
#include "ZrPriceSpinBox.h"

ZrPriceSpinBox::ZrPriceSpinBox(int decimals, QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setDecimals(decimals);
    setMaximum(2000000000.0);
}

ZrPriceSpinBox::ZrPriceSpinBox(QWidget *parent)
    : ZrPriceSpinBox(2, parent)
{
}

ZrPriceSpinBox::~ZrPriceSpinBox() = default;
