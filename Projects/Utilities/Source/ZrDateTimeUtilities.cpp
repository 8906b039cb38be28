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

QDateTime ZrDateTimeUtilities::ParseDateTime(const QString &text, const QString &format, int baseYear)
{
    QDateTimeParser parser(QMetaType::QDateTime, QDateTimeParser::FromString, QCalendar());
    if (!parser.parseFormat(format))
        return QDateTime();
    const QDateTime defaultValue(QDate(baseYear, 1, 1), QTime(0, 0), Qt::LocalTime);
    const QDateTimeParser::StateNode result = parser.parse(text, -1, defaultValue, false);
    if (result.state != QDateTimeParser::Acceptable || result.conflicts || !result.value.isValid())
        return QDateTime();
    return result.value;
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
