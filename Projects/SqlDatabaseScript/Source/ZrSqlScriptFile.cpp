/*
 * Reads a script's version from its file name and identifies the script by its absolute path.
 */
#include "ZrSqlScriptFile.h"

#include "ZrInvalidScriptFileName.h"

#include <QRegularExpression>

namespace {

// Compiled once and shared. The anchors make the whole name count, so extra text before upd_e or
// after .sql is rejected.
const QRegularExpression &scriptNamePattern()
{
    // [0-9] rather than \d: only ASCII digits count.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("upd_e([0-9]{2})([0-9]{2})[0-9]{2}([0-9]{2}).*\\.sql")));
    return pattern;
}

} // namespace

ZrSqlScriptFile::ZrSqlScriptFile(const QFileInfo &fileInfo)
    : m_fileInfo(fileInfo)
{
}

ZrSqlScriptFile::ZrSqlScriptFile(const QString &path)
    : m_fileInfo(path)
{
}

QFileInfo ZrSqlScriptFile::fileInfo() const
{
    return m_fileInfo;
}

ZrVersion ZrSqlScriptFile::version() const
{
    const QString name = m_fileInfo.fileName();
    const QRegularExpressionMatch match = scriptNamePattern().match(name);
    if (!match.hasMatch())
        throw ZrInvalidScriptFileName(name);
    // The name upd_e05120307_x.sql gives 5, 12 and 7; the third pair, 03, must be digits but is
    // not captured.
    return ZrVersion(match.capturedRef(1).toInt(), match.capturedRef(2).toInt(), match.capturedRef(3).toInt());
}

bool ZrSqlScriptFile::operator==(const ZrSqlScriptFile &other) const
{
    return m_fileInfo.absoluteFilePath() == other.m_fileInfo.absoluteFilePath();
}
