#pragma once

#include "ZrAverageWage.h"
#include "ZrBaseExport.h"
#include "ZrWidget.h"

class ZrLabel;
class ZrLineEdit;
class ZrPriceTimeWidget;

// Edits a copy of one rate (the average wage or a contribution margin): value and comment.
class ZRBASE_EXPORT ZrAverageWageView : public ZrWidget
{
    Q_OBJECT

public:
    ZrAverageWageView(ZrAverageWage wage, QWidget *parent);

    // The held record with the value and comment of the widgets; currency, unit and id as given.
    ZrAverageWage getAverageWage() const;
    void setReadOnly(bool readOnly);

    void retranslateUi() override;

private slots:
    void commentCanged(const QString &text);

private:
    void createLayout();
    void init();

    ZrPriceTimeWidget *m_priceWidget;
    ZrLineEdit *m_commentEdit;
    ZrLabel *m_priceLabel;
    ZrLabel *m_commentLabel;
    ZrAverageWage m_wage;
    bool m_readOnly = false;
};
