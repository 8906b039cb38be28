/*
 * Sets the text decoding for the strict line reader and offers a single-value lookup on top of it.
 */
#include "ZrIniFileReader.h"

#include <QTextCodec>

void ZrIniFileReaderDetail::prepareStream(QTextStream &stream)
{
    stream.setCodec(QTextCodec::codecForName("Windows-1252"));
    stream.setAutoDetectUnicode(true);
}

std::optional<QString> ReadIniFileValue(const QString &fileName, QStringView section, QStringView key)
{
    std::optional<QString> result;
    ZrIniFileReader(fileName, [&](const QString &lineSection, QStringView lineKey, QStringView value) {
        if (lineSection.compare(section, Qt::CaseInsensitive) == 0 && lineKey.compare(key, Qt::CaseInsensitive) == 0) {
            result = value.toString();
            // Stopping here makes the first duplicate win, and a malformed line further down no
            // longer throws; one before the match still does.
            return false;
        }
        return true;
    });
    return result;
}
