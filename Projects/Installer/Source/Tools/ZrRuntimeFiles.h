#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArray>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <string>
#include <variant>

// Copies the suite's own libraries from source to target, replacing older copies; a file
// missing in the source is skipped. With deleteAtReboot every copy is scheduled for removal
// at the next start of the machine.
CORVELLAINSTALLERLIB_EXPORT void CopyRuntimeFiles(const QString &source, const QString &target, bool deleteAtReboot);
// Copies "<installation>/UserData/default" over every other profile folder under UserData.
CORVELLAINSTALLERLIB_EXPORT void CopyDefaultUserProfile(const QString &installation, bool overwrite);
// The profile folders under "<base>/UserData"; throws std::exception when there is none.
CORVELLAINSTALLERLIB_EXPORT QList<QFileInfo> UserProfileDirectories(const QString &base, QDir::SortFlags sort);
// Schedules the file, link or (then empty) folder for removal at the next start.
CORVELLAINSTALLERLIB_EXPORT bool DeleteAtReboot(const QString &path);
// Schedules the folder's subfolders depth first, then the folder; files are not scheduled.
CORVELLAINSTALLERLIB_EXPORT bool DeleteDirectoryTreeAtReboot(const QString &directory);
// True when nobody holds the file and it opens for reading and writing, or when it does not
// exist (its folder does); false for a missing folder.
CORVELLAINSTALLERLIB_EXPORT bool IsFileNotLocked(const wchar_t *path);
// Positions of control characters, code units from 0x7F on, and '"', '<', '>', '?', '|', '~'.
CORVELLAINSTALLERLIB_EXPORT QList<int> FindIllegalPathCharacters(const QString &path);
CORVELLAINSTALLERLIB_EXPORT std::variant<QByteArray, QFileDevice::FileError> ReadWholeFile(const QString &path);
// Replaces the file atomically (temporary file, flushed to disk, renamed; its mode kept), so a
// failed write leaves the old content.
CORVELLAINSTALLERLIB_EXPORT QFileDevice::FileError WriteWholeFile(const QString &path, const QByteArray &bytes);
CORVELLAINSTALLERLIB_EXPORT std::wstring SpecialFolderPathW(int csidl);
CORVELLAINSTALLERLIB_EXPORT QString SpecialFolderPath(int csidl);
