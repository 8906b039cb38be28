/*
 * Turns a directory listing into script files. Both constructors end in one directory object,
 * which all() queries afresh and upTo() reaches only through all(), so a change on disk shows in
 * the next call. The order is that of the file names as text, not of the versions;
 * ZrOutdatedSqlDatabase sorts by version itself.
 */
#include "ZrFileSystemSqlScriptFiles.h"

#include "ZrInvalidScriptFileName.h"
#include "ZrStandardQueriableFileSystemDirectory.h"
#include "ZrVersion.h"

#include <utility>

ZrFileSystemSqlScriptFiles::ZrFileSystemSqlScriptFiles(const QString &directoryPath)
    : m_directory(std::make_shared<ZrStandardQueriableFileSystemDirectory>(directoryPath))
{
}

ZrFileSystemSqlScriptFiles::ZrFileSystemSqlScriptFiles(const std::shared_ptr<ZrQueriableFileSystemDirectory> &directory)
    : m_directory(directory)
{
}

ZrFileSystemSqlScriptFiles::ZrFileSystemSqlScriptFiles(const ZrFileSystemSqlScriptFiles &other) = default;
ZrFileSystemSqlScriptFiles::ZrFileSystemSqlScriptFiles(ZrFileSystemSqlScriptFiles &&other) noexcept = default;
ZrFileSystemSqlScriptFiles &ZrFileSystemSqlScriptFiles::operator=(const ZrFileSystemSqlScriptFiles &other) = default;
ZrFileSystemSqlScriptFiles &
ZrFileSystemSqlScriptFiles::operator=(ZrFileSystemSqlScriptFiles &&other) noexcept = default;
ZrFileSystemSqlScriptFiles::~ZrFileSystemSqlScriptFiles() = default;

std::shared_ptr<ZrSqlScriptFiles> ZrFileSystemSqlScriptFiles::New(const QString &directoryPath)
{
    return std::make_shared<ZrFileSystemSqlScriptFiles>(directoryPath);
}

std::shared_ptr<ZrSqlScriptFiles>
ZrFileSystemSqlScriptFiles::New(const std::shared_ptr<ZrQueriableFileSystemDirectory> &directory)
{
    return std::make_shared<ZrFileSystemSqlScriptFiles>(directory);
}

QList<ZrSqlScriptFile> ZrFileSystemSqlScriptFiles::all() const
{
    QList<ZrSqlScriptFile> scripts;
    // A moved-from source has no directory and lists nothing.
    if (!m_directory)
        return scripts;
    // Exactly QDir::Name is passed, the one value for which ZrFakeQueriableFileSystemDirectory
    // sorts.
    const QList<QFileInfo> entries = m_directory->files({QStringLiteral("*.sql")}, QDir::Name);
    // An absolute path keeps the script reachable if the working directory changes later.
    for (const QFileInfo &entry : entries)
        scripts.append(ZrSqlScriptFile(entry.absoluteFilePath()));
    return scripts;
}

QList<ZrSqlScriptFile> ZrFileSystemSqlScriptFiles::upTo(const ZrVersion &limit) const
{
    QList<ZrSqlScriptFile> scripts;
    const QList<ZrSqlScriptFile> candidates = all();
    for (const ZrSqlScriptFile &script : candidates) {
        // The try sits inside the loop so that a name without a version drops only its own file;
        // other exceptions still reach the caller.
        try {
            if (script.version().compare(limit) <= 0)
                scripts.append(script);
        } catch (const ZrInvalidScriptFileName &) {
            // Not an update script: outside every range.
        }
    }
    return scripts;
}
