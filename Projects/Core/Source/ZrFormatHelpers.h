#pragma once

#include "ZrCoreExport.h"
#include "ZrTimeMode.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// "1023 Byte", "1.5 KByte", "1,024 KByte": divided by 1024 while above 1024, in the
// locale's number format with the given decimals. From 1024 TByte on the undivided count.
ZRCORE_EXPORT QString BytesToReadableFormat(qint64 bytes, unsigned int decimals);
// "h:mm:ss"; hours are not limited to a day.
ZRCORE_EXPORT QString FormatSeconds(int seconds);

// Converts seconds into the unit; a day has hoursPerDay hours, a week daysPerWeek days, a
// month four weeks and a year twelve months. An unknown unit gives the seconds unchanged.
ZRCORE_EXPORT double FromSeconds(double seconds, ZrTimeMode unit, int hoursPerDay, int daysPerWeek);
// The unit as code: "H" or "h" hours, "D" days, "W" weeks, "M" months, "Y" years, anything
// else minutes.
ZRCORE_EXPORT double FromSeconds(double seconds, const QString &unit, int hoursPerDay, int daysPerWeek);
// The inverse of FromSeconds.
ZRCORE_EXPORT double ToSeconds(double value, ZrTimeMode unit, int hoursPerDay, int daysPerWeek);

// The date that many days earlier, stepping month by month. An invalid date comes back
// unchanged; a negative count that passes the month's end gives an invalid date.
ZRCORE_EXPORT QDate QDateSubtractDays(const QDate &date, int days);

// The start and end that the calendar put on the clipboard, or an empty list.
ZRCORE_EXPORT QList<QDateTime> GetCalendarClipboard();

// "<E-Mail privat>" becomes "EMailPrivat".
ZRCORE_EXPORT QString CommunicationTypeDisplayNameToInternName(QString displayName);
