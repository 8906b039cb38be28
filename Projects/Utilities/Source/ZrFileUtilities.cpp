/*
 * Checks and repairs file names by Windows rules, and deletes directory trees. The two name
 * functions share the tests for forbidden characters and reserved names. `rmdir()` and
 * `rmdircontents()` call each other to walk down a tree, deleting the contents before the
 * directory that holds them.
 */
#include "ZrFileUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const QStringList s_reservedNames = {
    QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),  QStringLiteral("NUL"),
    QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
    QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
    QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
    QStringLiteral("LPT4"), QStringLiteral("LPT5"), QStringLiteral("LPT6"), QStringLiteral("LPT7"),
    QStringLiteral("LPT8"), QStringLiteral("LPT9"),
};

const QString s_invalidCharacters = QStringLiteral("<>:\"/\\|?*");

bool isInvalidCharacter(QChar c, bool allowControlCharacters)
{
    // Control characters are those below 0x20, such as tab and line feed.
    return s_invalidCharacters.contains(c) || (!allowControlCharacters && c.unicode() < 0x20);
}

bool isReservedName(const QString &name)
{
    // Compares the whole text without regard to case, so "con" matches.
    return s_reservedNames.contains(name, Qt::CaseInsensitive);
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

bool ZrFileUtilities::IsValidFileName(const QString &fileName, bool allowControlCharacters,
                                      bool allowReservedNames)
{
    if (fileName.endsWith(QLatin1Char('.')) || fileName.endsWith(QLatin1Char(' ')))
        return false;

    int cut = fileName.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        cut = fileName.lastIndexOf(QLatin1Char('/'));
    // The colon is tried only when there is no slash of either kind: "C:report" gives "report".
    if (cut < 0)
        cut = fileName.lastIndexOf(QLatin1Char(':'));
    // Without a separator `cut` is -1, so the whole text is taken. Empty text, or text ending in a
    // separator, leaves nothing and is refused.
    const QString name = fileName.mid(cut + 1);
    if (name.isEmpty())
        return false;

    for (const QChar c : name) {
        if (isInvalidCharacter(c, allowControlCharacters))
            return false;
    }
    return allowReservedNames || !isReservedName(name);
}

QString ZrFileUtilities::GetValidFileName(const QString &fileName, bool allowControlCharacters,
                                          bool allowReservedNames)
{
    QString name = fileName.trimmed();
    // Removing a point can expose a blank and the reverse, hence the loop: "a?.txt. ." becomes
    // "a?.txt", and the filter below makes it "a.txt".
    while (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
        name = name.trimmed();
    }

    int cut = name.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        cut = name.lastIndexOf(QLatin1Char('/'));
    // A colon does not separate here but is dropped as a forbidden character: "C:a" becomes "Ca".
    if (cut >= 0)
        name = name.mid(cut + 1);

    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        if (!isInvalidCharacter(c, allowControlCharacters))
            result.append(c);
    }
    // Tested after the filter, since dropping characters can produce a reserved name: "C?ON"
    // becomes "CON".
    if (!allowReservedNames && isReservedName(result))
        return QString();
    return result;
}

bool ZrFileUtilities::rmdir(const QString &path, bool recursive)
{
    const QString directory = absolute(path);
    if (!QDir(directory).exists())
        return true;
    if (recursive && !rmdircontents(directory))
        return false;
    // Qt removes only an empty directory, so without `recursive` a filled one stays and the result
    // is false.
    return QDir().rmdir(directory);
}

bool ZrFileUtilities::rmdircontents(const QString &path)
{
    const QString directory = absolute(path);
    if (!QDir(directory).exists())
        return true;

    // Hidden and System also bring in dot files, broken links and special files. Any entry
    // overlooked here would make the later removal of the directory fail.
    const QFileInfoList entries = QDir(directory).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString entryPath = entry.absoluteFilePath();
        // isSymLink looks at the entry itself (lstat): a link to a folder is unlinked, never
        // descended into, so nothing outside the tree is removed.
        const bool removed = entry.isDir() && !entry.isSymLink() ? rmdir(entryPath, true)
                                                                 : QFile::remove(entryPath);
        // Stops at the first failure; entries deleted up to then stay deleted.
        if (!removed)
            return false;
    }
    return true;
}
