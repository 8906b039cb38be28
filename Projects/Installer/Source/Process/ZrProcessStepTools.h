#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// Helpers of the shared installation steps that need no page: command lines of services,
// the firebird.conf line editor of RelaxedAliasChecking and the guarded removal of folders
// and registry keys.
namespace ZrProcessStepTools {

// One command line in the Windows form from a program and its arguments, so that
// ZrWindowsCommandLine::split gives back exactly that vector: the program always in double
// quotes, an argument only when it is empty or holds a blank, tab, line end or quote.
// Empty for an empty vector or a program name holding a double quote (it cannot be written).
CORVELLAINSTALLERLIB_EXPORT QString commandLine(const QStringList &programAndArguments);

// firebird.conf with "RelaxedAliasChecking = 1": every line trimmed; the first line that sets
// it to 1 or comments it out ("#", value 0 or 1) decides, a comment being replaced by the
// setting; without one the setting is appended. Lines are joined with bare line feeds.
CORVELLAINSTALLERLIB_EXPORT QByteArray applyRelaxedAliasChecking(const QByteArray &bytes);

// Why the folder must not be removed as a whole, or empty when it may: an empty or relative
// path, the file-system root, a folder directly in it, the direct children of the system's
// folders (/bin, /boot, /dev, /etc, /home, /lib*, /proc, /root, /run, /sbin, /srv, /sys, /tmp,
// /usr, /var), a mount point, a home folder or a parent of one, the platform's special folders
// (program files, common data, documents, desktop, start menu, temporary folder), the
// platform's state folders, the parents of all these, and any folder that is not one of the
// installation's folders or below one. A link is judged by its own place, not by where it
// leads; the folders above it are judged as written and as resolved.
CORVELLAINSTALLERLIB_EXPORT QString removalRefusal(const QString &path, const QStringList &installationFolders);

// Why an existing path among an install log's links must not be removed, or empty when it
// may. The installer records ".desktop" files (or links) in the desktop and start-menu
// folders, its own folder directly in a start-menu folder and folders it made itself
// (ownFolders); nothing else is removed, and a folder also has to pass removalRefusal.
CORVELLAINSTALLERLIB_EXPORT QString linkRemovalRefusal(const QString &path, const QStringList &ownFolders);

// The user's answer for a file that could not be removed: true tries again.
using RetryQuestion = std::function<bool(const QString &file)>;

// Removes one file or link (never what a link points to). A file that is gone counts as
// removed. After a failure the question decides; at most three removals are tried in all.
// False when the file stayed.
CORVELLAINSTALLERLIB_EXPORT bool removeFileAsking(const QString &path, const RetryQuestion &askRetry);

struct RemoveTreeResult
{
    QStringList filesLeft;
    QStringList directoriesLeft;
};

// Removes everything below the folder and the folder: all files and links first (in listing
// order, asking about each one that stays), then the folders deepest first. A folder that
// cannot be removed is tried again after the others, pausing each time, until the retry
// budget of the call is used up. Links are removed, never followed; a path that is itself a
// link loses only the link. Walk errors throw std::filesystem::filesystem_error.
CORVELLAINSTALLERLIB_EXPORT RemoveTreeResult removeTree(const QString &path, const RetryQuestion &askRetry,
                                                        int retryBudget = 500,
                                                        std::chrono::milliseconds pause = std::chrono::milliseconds(100));

// Whether the registry entry of an install log has a shape the installer records: under
// HKEY_LOCAL_MACHINE "Software\Microsoft\Windows\CurrentVersion\Uninstall\N",
// "SYSTEM\CurrentControlSet\Services\EventLog\Application\N" or "Software\Classes\N", under
// HKEY_CLASSES_ROOT "N"; N one non-empty component other than "." and "..". Case is ignored.
CORVELLAINSTALLERLIB_EXPORT bool isRecordedRegistryKeyShape(const QString &entry);

} // namespace ZrProcessStepTools
