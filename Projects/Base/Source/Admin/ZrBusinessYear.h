#pragma once

#include "ZrBaseExport.h"

#include <QString>

// The business year and the day and month on which it changes, with their display texts.
class ZRBASE_EXPORT ZrBusinessYear
{
public:
    ZrBusinessYear();
    ZrBusinessYear(const ZrBusinessYear &) = default;
    ZrBusinessYear(ZrBusinessYear &&) = default;
    ZrBusinessYear &operator=(const ZrBusinessYear &) = default;
    ZrBusinessYear &operator=(ZrBusinessYear &&) = default;
    ~ZrBusinessYear();

    void setBusinessYear(int year);
    void setChangeDay(int day);
    void setChangeMonth(int month);

    int getBusinessYearInteger() const { return m_year; }
    int getChangeMonth() const { return m_changeMonth; }
    int getChangeDay() const { return m_changeDay; }
    QString getBusinessYearString() const { return m_strYear; }
    // "dd.mm", empty until a day or month is set.
    QString getChangeDayMonth() const { return m_strDayMonth; }
    bool isEmpty() const;

    // value in decimal, padded with leading zeros to width; a longer text is kept whole.
    static QString fillLeftZero(int value, int width);

private:
    void setStrYear();
    void setStrDayMonth();

    QString m_strDayMonth;
    QString m_strYear;
    int m_year = 0;
    int m_changeMonth = 0;
    int m_changeDay = 0;
};
