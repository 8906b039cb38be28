#include "ZrDateTimeUtilities.h"

#include <QCalendar>
#include <QDate>
#include <QTime>

// Qt's own format parser, the one behind QDateTime::fromString: only it takes the missing
// fields and the century of a two-digit year from a default value.
#include <QtCore/private/qdatetimeparser_p.h>

const QStringList &ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats()
{
    static const QStringList formats {
        QStringLiteral("d.M.yyyy"), QStringLiteral("d/M/yyyy"), QStringLiteral("d-M-yyyy"),
        QStringLiteral("d.M.yy"),   QStringLiteral("d/M/yy"),   QStringLiteral("d-M-yy"),
        QStringLiteral("yyyyMMdd"), QStringLiteral("yyyy.M.d"), QStringLiteral("yyyy/M/d"),
        QStringLiteral("yyyy-M-d"), QStringLiteral("yy.M.d"),   QStringLiteral("yy/M/d"),
        QStringLiteral("yy-M-d"),
    };
    return formats;
}

namespace {

// Tells whether the parsed format reads a time zone.
class DateTimeParser : public QDateTimeParser
{
public:
    DateTimeParser() : QDateTimeParser(QMetaType::QDateTime, QDateTimeParser::FromString, QCalendar()) {}
    bool readsTimeZone() const { return display & TimeZoneSection; }
};

} // namespace

QDateTime ZrDateTimeUtilities::ParseDateTime(const QString &text, const QString &format, int baseYear)
{
    DateTimeParser parser;
    if (!parser.parseFormat(format))
        return QDateTime();
    // The parser builds a date-time of the default's kind for every field it reads, and each
    // local one asks the C library for the zone. Without a zone field the fields read the same
    // against UTC, so only the result is made local; a time the zone skips stays invalid.
    const bool zoneField = parser.readsTimeZone();
    const QDateTime defaultValue(QDate(baseYear, 1, 1), QTime(0, 0), zoneField ? Qt::LocalTime : Qt::UTC);
    const QDateTimeParser::StateNode result = parser.parse(text, -1, defaultValue, false);
    if (result.state != QDateTimeParser::Acceptable || result.conflicts || !result.value.isValid())
        return QDateTime();
    if (zoneField)
        return result.value;
    const QDateTime value(result.value.date(), result.value.time(), Qt::LocalTime);
    return value.isValid() ? value : QDateTime();
}

QDateTime ZrDateTimeUtilities::ParseDateTimeDetectFormat(const QString &text, QString *detectedFormat,
                                                         int baseYear, const QStringList &formats)
{
    for (const QString &format : formats) {
        QDateTime value = ParseDateTime(text, format, baseYear);
        if (!value.isNull()) {
            if (detectedFormat)
                *detectedFormat = format;
            return value;
        }
    }
    return QDateTime();
}
