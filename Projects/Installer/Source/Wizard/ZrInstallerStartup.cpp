/*
 * Derives the setup job from the program's name and lets the uninstaller run from a temporary
 * copy, so that the installed files are not held in use by the running program. The name functions
 * only compare and map text. restartFromTemporaryCopy builds a new folder, fills it, schedules its
 * removal and only then starts the copy, passing the key name on if isValidUninstallKeyName
 * accepts it.
 */
#include "ZrInstallerStartup.h"

#include "ZrLogger.h"
#include "ZrRuntimeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>

namespace {
const ZrLogger logger = ZrLogger::create("CorvellaInstaller", __FILE__);
} // namespace

namespace ZrInstallerStartup {

// The name must already be upper-cased, as the comparisons are case-sensitive. UPDATE is tested
// first and as a substring, so WORKSTATIONUPDATE gives stUpdate; the other names must match in
// full.
ZrSetupType setupTypeFromProgramName(const QString &upperName)
{
    if (upperName.contains(QLatin1String("UPDATE")))
        return stUpdate;
    if (upperName == QLatin1String("UNINSTALL"))
        return stUninstall;
    if (upperName == QLatin1String("WORKSTATIONSETUP") || upperName == QLatin1String("CORVELLAWORKSTATIONSETUP"))
        return stWorkstationsInstall;
    if (upperName == QLatin1String("WORKSTATIONUNINSTALL"))
        return stWorkstationUninstall;
    return stInstall;
}

QString setupTypeName(ZrSetupType type)
{
    // There is no default branch, so a compiler can warn when a new enumerator is not handled; a
    // value outside the enumeration still ends at the last return.
    switch (type) {
    case stInstall:
        return QStringLiteral("Install");
    case stUninstall:
        return QStringLiteral("Uninstall");
    case stUpdate:
        return QStringLiteral("Update");
    case stUpgrade:
        return QStringLiteral("Upgrade");
    case stWorkstationsInstall:
        return QStringLiteral("WorkstationsInstall");
    case stWorkstationUninstall:
        return QStringLiteral("WorkstationUninstall");
    case stWorkstationUpdate:
        return QStringLiteral("WorkstationUpdate");
    case stUnknownType:
        break;
    }
    return QStringLiteral("UnknownType");
}

bool isValidUninstallKeyName(const QString &name)
{
    // size() counts UTF-16 units, so a character beyond U+FFFF counts as two of the 255.
    if (name.isEmpty() || name.size() > 255)
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QLatin1Char('\\') || c == QLatin1Char('/'))
            return false;
    }
    return true;
}

bool restartFromTemporaryCopy(const QString &programPath, const QString &copyName, const QString &keyName)
{
    // A folder of our own: a shared temporary folder would let another user plant the file
    // that is started.
    QByteArray folderTemplate = QFile::encodeName(QDir::tempPath() + QStringLiteral("/Corvella_uninstall_XXXXXX"));
    // mkdtemp replaces the six X in the buffer itself, so the folder's real name is read back from
    // folderTemplate afterwards.
    if (!::mkdtemp(folderTemplate.data())) {
        ZR_LOG(logger, ZrLogger::Critical, "restartFromTemporaryCopy",
               QStringLiteral("cannot create a private temporary folder: %1"), ZrLogger::formatSysError(errno));
        return false;
    }
    const QString folder = QFile::decodeName(folderTemplate);
    const QFileInfo program(programPath);

    CopyRuntimeFiles(program.absolutePath(), folder, true);
    const QString copy = folder + QLatin1Char('/') + copyName;
    // A failed copy is not reported here; it shows when the start below finds no program to run.
    if (QFile::copy(program.absoluteFilePath(), copy))
        DeleteAtReboot(copy);
    // Scheduled after the file inside it, because a folder must be empty before it can be removed.
    DeleteAtReboot(folder);

    QStringList arguments{QStringLiteral("-u")};
    if (!keyName.isEmpty()) {
        if (isValidUninstallKeyName(keyName)) {
            arguments << QStringLiteral("/GUID=") + keyName;
        } else {
            // The rejected name may hold control characters, so it is escaped before it reaches
            // the log.
            ZR_LOG(logger, ZrLogger::Warning, "restartFromTemporaryCopy",
                   QStringLiteral("GUID not passed on, not an uninstall key name: \"%1\""),
                   ZrLogger::escapeNonPrintable(keyName));
        }
    }
    qint64 pid = 0;
    // The new folder is also the working directory: Windows does not remove a directory that a
    // running process uses as its current one, so the program's own folder stays free. A true
    // result means that the process started, not that the uninstall succeeded.
    if (!QProcess::startDetached(copy, arguments, folder, &pid)) {
        ZR_LOG(logger, ZrLogger::Critical, "restartFromTemporaryCopy", QStringLiteral("cannot start \"%1\""), copy);
        return false;
    }
    ZR_LOG(logger, ZrLogger::Info, "restartFromTemporaryCopy", QStringLiteral("started \"%1\", pid: %2"), copy, pid);
    return true;
}

} // namespace ZrInstallerStartup
