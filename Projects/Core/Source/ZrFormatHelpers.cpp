/*
 * Free functions that turn sizes, durations, dates and display names into other forms and keep no
 * state between calls. The duration functions share one scale of 3600 seconds an hour, four weeks
 * a month and twelve months a year, with the length of the day and week given by the caller, so
 * FromSeconds and ToSeconds must be changed together. GetCalendarClipboard needs a running
 * QGuiApplication for its clipboard.
 */
#include "ZrFormatHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QTextCodec>

namespace {

// The calendar's clipboard format as Qt names a Windows clipboard format.
const char calendarMimeType[] = "application/x-qt-windows-mime;value=\"RED-EZAZEZA\"";

} // namespace

QString BytesToReadableFormat(qint64 bytes, unsigned int decimals)
{
    // Negative counts also end here and are printed as they are.
    if (bytes < 1024)
        return QStringLiteral("%1 Byte").arg(bytes);

    double value = static_cast<double>(bytes);
    int divisions = 0;
    // The first division is unconditional, so exactly 1024 becomes 1 K. The loop goes on above
    // 1024, not from 1024: 1048576 gives 1024 after one division and stays in K, while 1572864
    // gives 1536 and then 1.5 M.
    do {
        value /= 1024;
        ++divisions;
    } while (value > 1024);

    static const char *const units[] = {"", "K", "M", "G", "T"};
    QString unit;
    if (divisions < 5) {
        unit = QLatin1String(units[divisions]);
    } else {
        // Five divisions lie past the table, which happens above 1024 T, so the count is shown
        // undivided with an empty prefix.
        value = static_cast<double>(bytes);
    }
    return QStringLiteral("%L1 %2Byte").arg(value, 0, 'f', static_cast<int>(decimals)).arg(unit);
}

QString FormatSeconds(int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int rest = seconds % 60;
    QString minutesText = QString::number(minutes);
    QString secondsText = QString::number(rest);
    if (minutesText.size() < 2)
        minutesText.prepend(QLatin1Char('0'));
    if (secondsText.size() < 2)
        secondsText.prepend(QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3").arg(hours).arg(minutesText, secondsText);
}

double FromSeconds(double seconds, ZrTimeMode unit, int hoursPerDay, int daysPerWeek)
{
    // With 8 hours a day and 5 days a week, 144000 seconds are 40 hours, 5 days, 1 week and 0.25
    // months. Neither count may be zero, since both divide.
    const double hours = seconds / 3600;
    const double days = hours / hoursPerDay;
    const double weeks = days / daysPerWeek;
    const double months = weeks * 0.25;
    switch (unit) {
    case ZrTimeModeMinutes:
        return seconds / 60;
    case ZrTimeModeHours:
        return hours;
    case ZrTimeModeDays:
        return days;
    case ZrTimeModeWeeks:
        return weeks;
    case ZrTimeModeMonths:
        return months;
    case ZrTimeModeYears:
        return months / 12;
    }
    return seconds;
}

double FromSeconds(double seconds, const QString &unit, int hoursPerDay, int daysPerWeek)
{
    // Only the hour code ignores case: M is months, while m matches nothing below and stays at
    // minutes.
    ZrTimeMode mode = ZrTimeModeMinutes;
    if (unit.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
        mode = ZrTimeModeHours;
    else if (unit == QLatin1String("D"))
        mode = ZrTimeModeDays;
    else if (unit == QLatin1String("W"))
        mode = ZrTimeModeWeeks;
    else if (unit == QLatin1String("M"))
        mode = ZrTimeModeMonths;
    else if (unit == QLatin1String("Y"))
        mode = ZrTimeModeYears;
    return FromSeconds(seconds, mode, hoursPerDay, daysPerWeek);
}

double ToSeconds(double value, ZrTimeMode unit, int hoursPerDay, int daysPerWeek)
{
    // Starting from 3600.0 keeps the product in double. The 4 weeks a month mirror the factor 0.25
    // in FromSeconds: with 8 hours and 5 days a week is 144000 seconds and a month 576000.
    const double week = 3600.0 * hoursPerDay * daysPerWeek;
    switch (unit) {
    case ZrTimeModeMinutes:
        return value * 60;
    case ZrTimeModeHours:
        return value * 3600;
    case ZrTimeModeDays:
        return value * 3600 * hoursPerDay;
    case ZrTimeModeWeeks:
        return value * week;
    case ZrTimeModeMonths:
        return value * 4 * week;
    case ZrTimeModeYears:
        return value * 12 * 4 * week;
    }
    return value;
}

QDate QDateSubtractDays(const QDate &date, int days)
{
    if (!date.isValid())
        return date;
    int year = date.year();
    int month = date.month();
    int day = date.day();
    // A negative count only raises the day (see the header); no loop is needed for it.
    if (days < 0)
        return days < -31 ? QDate() : QDate(year, month, day - days);
    // A pass either ends inside the current month or uses up its days and lands on the last day of
    // the month before. 5 March 2024 less 10 days: 10 is not below 5, so 5 remain and the date is
    // 29 February; 5 is below 29, which gives 24 February.
    while (days > 0) {
        if (days < day) {
            day -= days;
            days = 0;
        } else {
            days -= day;
            if (--month == 0) {
                month = 12;
                --year;
            }
            day = QDate(year, month, 1).daysInMonth();
            // Before the first representable year there is no month to step into.
            if (day == 0)
                return QDate();
        }
    }
    return QDate(year, month, day);
}

QList<QDateTime> GetCalendarClipboard()
{
    QList<QDateTime> result;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QString mimeType = QString::fromLatin1(calendarMimeType);
    if (!data || !data->hasFormat(mimeType))
        return result;

    QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    QString text = codec->toUnicode(data->data(mimeType));
    text.remove(QStringLiteral("STARTDATE"));
    text.remove(QStringLiteral("ENDDATE"));
    // Without the keywords the text begins with an equals sign, which is dropped here.
    // STARTDATE=aENDDATE=b turns into =a=b, then a=b, and so into the parts a and b.
    text.remove(0, 1);
    const QStringList parts = text.split(QLatin1Char('='), Qt::SkipEmptyParts);
    // A part that does not fit the pattern is still added, as an invalid QDateTime.
    for (const QString &part : parts)
        result << QDateTime::fromString(part, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return result;
}

QString CommunicationTypeDisplayNameToInternName(QString displayName)
{
    displayName.remove(QLatin1Char('<'));
    displayName.remove(QLatin1Char('>'));
    displayName.replace(QLatin1Char('-'), QLatin1Char(' '));
    // Hyphens have become spaces by now, so they split words too. Skipping empty parts is what
    // makes part[0] valid in the loop.
    QStringList parts = displayName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part[0] = part[0].toUpper();
    return parts.join(QString());
}
