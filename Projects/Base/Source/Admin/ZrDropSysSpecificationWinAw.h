#pragma once

#include "ZrAverageWage.h"
#include "ZrBaseExport.h"
#include "ZrWindow.h"

class ZrAverageWageView;
class ZrLabel;

// Names the average wage the last update left behind and lets the user adjust the new one.
class ZRBASE_EXPORT ZrDropSysSpecificationWinAw : public ZrWindow
{
    Q_OBJECT

public:
    ZrDropSysSpecificationWinAw(ZrAverageWage wage, QString oldValue, QWidget *parent);

    // The prepared value until the window is accepted, then the edited one.
    ZrAverageWage averageWage() const { return m_wage; }
    void retranslateUi() override;

public slots:
    void accept() override;

private:
    ZrLabel *m_label;
    ZrAverageWageView *m_view;
    ZrAverageWage m_wage;
    QString m_oldValue;
};
