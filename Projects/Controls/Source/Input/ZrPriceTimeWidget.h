#pragma once

#include "ZrControlsExport.h"
#include "ZrPriceTime.h"
#include "ZrWidget.h"

class ZrHBoxLayout;
class ZrLabel;
class ZrPriceWidget;

// A price field followed by " / " and the time unit.
class ZRCONTROLS_EXPORT ZrPriceTimeWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrPriceTimeWidget(QWidget *parent = nullptr);
    ZrPriceTimeWidget(ZrPriceTime priceTime, QWidget *parent);
    ~ZrPriceTimeWidget() override;

    // Shows the amount with the decimals of its unit; the unit label follows at retranslateUi.
    void setPriceTime(ZrPriceTime priceTime);
    // The amount of the field only: empty currency, unit Second.
    ZrPriceTime getPriceTime() const;
    bool isInputValid();
    void setMinPrice(double value);
    void setMaxPrice(double value);
    void setMargin(int margin);
    // Short unit names from the next retranslateUi on.
    void setShortText(bool shortText);

    void retranslateUi() override;

    static int getDigitsForTimeUnit(ZrTimeUnit unit);
    static QString getNameForTimeUnit(ZrTimeUnit unit, bool shortText);

private:
    ZrLabel *m_unitLabel = nullptr;
    ZrPriceWidget *m_priceWidget = nullptr;
    ZrHBoxLayout *m_layout = nullptr;
    ZrPriceTime m_priceTime;
    bool m_shortText = false;
};
