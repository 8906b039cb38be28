#pragma once

#include "ZrBaseExport.h"
#include "ZrBusinessYear.h"
#include "ZrWidget.h"

class ZrComboBox;
class ZrGroupBox;
class ZrLabel;

// Edits a copy of the business year and the day and month on which it changes.
class ZRBASE_EXPORT ZrBusinessYearView : public ZrWidget
{
    Q_OBJECT

public:
    ZrBusinessYearView(ZrBusinessYear year, QWidget *parent);

    ZrBusinessYear getBusinessYear() const { return m_year; }
    void setReadOnly(bool readOnly);

    void retranslateUi() override;

protected:
    void firstShowEvent(QShowEvent *event) override;

private slots:
    void notifyYearChanged(int index);
    void notifyMonthChanged(int index);
    void notifyDayChanged(int index);

private:
    void createLayout();
    void init();
    // From the smaller of the current year and year to the larger plus one.
    void fillComboBoxYear(int year);
    void fillComboBoxMonth();
    // Appends the days of month (February has 28); the list is not cleared.
    void fillComboBoxDay(int month);
    static void selectData(ZrComboBox *list, int value);

    ZrBusinessYear m_year;
    ZrComboBox *m_yearList;
    ZrComboBox *m_monthList;
    ZrComboBox *m_dayList;
    ZrGroupBox *m_yearGroup;
    ZrGroupBox *m_changeGroup;
    ZrLabel *m_yearLabel;
    ZrLabel *m_dayLabel;
    ZrLabel *m_monthLabel;
    bool m_readOnly = false;
};
