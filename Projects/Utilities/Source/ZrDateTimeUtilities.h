#pragma once

#include "ZrUtilitiesExport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Reading dates and times with Qt's format syntax. Unlike QDateTime::fromString, fields the
// format leaves out come from 1 January of a base year at midnight (local time), and a
// two-digit year falls into the base year's century. A text that does not fit gives a null
// QDateTime.
namespace ZrDateTimeUtilities {

// Thirteen day-first and year-first numeric formats, from "d.M.yyyy" to "yy-M-d".
ZRUTILITIES_EXPORT const QStringList &GetDefaultDateTimeDetectionFormats();

// The whole text read with the format; null when the format is not valid, the text does not
// fit it completely or names no existing date or time.
ZRUTILITIES_EXPORT QDateTime ParseDateTime(const QString &text, const QString &format, int baseYear);

// The text read with the first of the formats that fits; that format is stored in
// detectedFormat (when given), which is left alone when none fits.
ZRUTILITIES_EXPORT QDateTime ParseDateTimeDetectFormat(
    const QString &text, QString *detectedFormat, int baseYear,
    const QStringList &formats = GetDefaultDateTimeDetectionFormats());

} // namespace ZrDateTimeUtilities
