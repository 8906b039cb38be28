#pragma once

#include "ZrControlsExport.h"
#include "ZrPrice.h"
#include "ZrWidget.h"

class ZrDoubleGroupLineEdit;
class ZrHBoxLayout;
class ZrLabel;

// A number field for an amount with the currency shown behind it.
class ZRCONTROLS_EXPORT ZrPriceWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrPriceWidget(QWidget *parent = nullptr);
    ZrPriceWidget(ZrPrice price, QWidget *parent);
    ~ZrPriceWidget() override;

    // The amount of the field, without currency.
    ZrPrice getPrice() const;
    bool isInputValid() const;
    // Shows the amount rounded with the precision and step of setPrecision.
    void setPrice(ZrPrice price);
    void setPrecision(int decimals, int step);
    void setMinPrice(const double &value);
    void setMaxPrice(const double &value);
    void setMaxWidth(int width);
    void setMargin(int margin);

private:
    void setUp(ZrDoubleGroupLineEdit *edit, ZrLabel *currency);

    ZrDoubleGroupLineEdit *m_valueEdit = nullptr;
    ZrLabel *m_currencyLabel = nullptr;
    ZrHBoxLayout *m_layout = nullptr;
    int m_precision = 2;
    int m_roundingStep = 1;
};
