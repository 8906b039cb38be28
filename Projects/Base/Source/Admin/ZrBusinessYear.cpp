/*
 * Holds a year and a change date as numbers and rebuilds the matching display text in each setter,
 * so number and text stay in step.
 */
#include "ZrBusinessYear.h"

ZrBusinessYear::ZrBusinessYear() = default;

ZrBusinessYear::~ZrBusinessYear() = default;

void ZrBusinessYear::setBusinessYear(int year)
{
    m_year = year;
    setStrYear();
}

void ZrBusinessYear::setChangeDay(int day)
{
    m_changeDay = day;
    setStrDayMonth();
}

void ZrBusinessYear::setChangeMonth(int month)
{
    m_changeMonth = month;
    setStrDayMonth();
}

bool ZrBusinessYear::isEmpty() const
{
    return m_year == 0 && m_changeMonth == 0 && m_changeDay == 0;
}

QString ZrBusinessYear::fillLeftZero(int value, int width)
{
    QString text = QString::number(value);
    while (text.size() < width)
        text.prepend(QLatin1Char('0'));
    return text;
}

void ZrBusinessYear::setStrYear()
{
    m_strYear = QString::number(m_year);
}

void ZrBusinessYear::setStrDayMonth()
{
    // Day 5 and month 1 give "05.01"; with only the day set, the unset month shows as zeros,
    // "05.00".
    m_strDayMonth
        = QStringLiteral("%1.%2").arg(fillLeftZero(m_changeDay, 2), fillLeftZero(m_changeMonth, 2));
}
