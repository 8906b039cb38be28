/*
 * Reads a settings structure as JSON, trying a folder on disk before the resources built into the
 * program. load() checks the name, builds both paths and hands them to readDocument(), whose
 * result has three states: nothing when the file does not open, a null document when its content
 * does not parse, and otherwise the parsed document.
 */
#include "ZrModernSettingsStructureQuery.h"

#include "ZrLogger.h"

#include <QDir>
#include <QFile>
#include <QJsonParseError>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

namespace {

std::optional<QJsonDocument> readDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The window built from a broken document stays empty without a word, so say why here.
    if (document.isNull() && s_logger.canLog(ZrLogger::Warning))
        s_logger.log(ZrLogger::Warning, "ZrModernSettingsStructureQuery::load", __LINE__,
                     QStringLiteral("Invalid settings structure, Path: %1, Error: %2").arg(path, error.errorString()));
    return document;
}

} // namespace

ZrModernSettingsStructureQuery::ZrModernSettingsStructureQuery(const QString &directory)
    : m_directory(directory)
{
}

ZrModernSettingsStructureQuery::ZrModernSettingsStructureQuery(const ZrModernSettingsStructureQuery &other) = default;

ZrModernSettingsStructureQuery &
ZrModernSettingsStructureQuery::operator=(const ZrModernSettingsStructureQuery &other) = default;

ZrModernSettingsStructureQuery::~ZrModernSettingsStructureQuery() = default;

std::optional<QJsonDocument> ZrModernSettingsStructureQuery::load(const QString &name) const
{
    // A name is one file of the folder Files; with a separator it could reach past the folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        if (s_logger.canLog(ZrLogger::Warning))
            s_logger.log(ZrLogger::Warning, "ZrModernSettingsStructureQuery::load", __LINE__,
                         QStringLiteral("Settings structure name refused, Name: %1").arg(name));
        return std::nullopt;
    }
    // cleanPath() also folds a doubled separator: the directory "C:/app/" and the name "main" give
    // "C:/app/Files/main.json".
    const QString path = QDir::cleanPath(m_directory + QStringLiteral("/Files/%1.json").arg(name));
    // This tests whether the file opened, not whether it parsed. A file on disk with broken JSON
    // therefore still hides the resource of the same name and comes back as a null document.
    if (auto document = readDocument(path))
        return document;
    return readDocument(QStringLiteral(":/Files/%1.json").arg(name));
}
