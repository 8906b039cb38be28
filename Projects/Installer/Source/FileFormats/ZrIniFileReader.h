#pragma once

#include "CorvellaInstallerLibExport.h"
#include "ZrInstallerPatterns.h"

#include <QFile>
#include <QString>
#include <QStringView>
#include <QTextStream>

#include <optional>
#include <stdexcept>
#include <string>

namespace ZrIniFileReaderDetail {
// Windows-1252 unless a byte-order mark names a Unicode encoding.
CORVELLAINSTALLERLIB_EXPORT void prepareStream(QTextStream &stream);
} // namespace ZrIniFileReaderDetail

// Reads the file line by line, each line a whole match of IniLinePattern, and hands every
// key/value line to handler(section, key, value); a false result ends the reading. Throws
// std::runtime_error when the file does not open or a line does not match.
template <class Handler>
void ZrIniFileReader(const QString &fileName, Handler &&handler)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("opening file \"%1\" for readonly failed").arg(fileName).toUtf8().toStdString());
    QTextStream stream(&file);
    ZrIniFileReaderDetail::prepareStream(stream);
    QString section;
    for (qint64 lineNumber = 1;; ++lineNumber) {
        const QString line = stream.readLine();
        if (line.isNull())
            return;
        const ZrMatchResult<4> match = MatchIniLine(line);
        if (!match)
            throw std::runtime_error("syntax error in line: " + std::to_string(lineNumber));
        if (match[1].matched)
            section = match[1].text(line).toString();
        else if (match[2].matched && match[3].matched && !handler(section, match[2].text(line), match[3].text(line)))
            return;
    }
}

// The value of the first key/value line whose section and key equal the given ones, compared
// without regard to case; reading stops there.
CORVELLAINSTALLERLIB_EXPORT std::optional<QString> ReadIniFileValue(const QString &fileName, QStringView section,
                                                                    QStringView key);
