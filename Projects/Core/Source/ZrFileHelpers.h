#pragma once

#include "ZrCoreExport.h"

#include "ZrString.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

// Free functions for directory trees, single files, disks and file names.
//
// The tree functions (CopyDirectory, MoveDirectory, DeleteDirectory) throw a std::exception
// whose text is a translated message with the system's error text; the other functions report
// failure through their result and never throw.

enum ZrPathRenameRuleWhitespace : int {
    ZrPathRenameWhitespaceKeep = 0,
    ZrPathRenameWhitespaceRemove = 1,
    ZrPathRenameWhitespaceCapitalize = 2,
    ZrPathRenameWhitespaceUnderscore = 3,
};

enum ZrPathRenameRuleSpecial : int {
    ZrPathRenameSpecialKeep = 0,
    ZrPathRenameSpecialTransliterate = 1,
};

enum ZrPathRenameRuleType : int {
    ZrPathRenameTypeName = 0,
    ZrPathRenameTypePath = 1,
};

// Modes of ZrAccessFile.
enum ZrAccessFileMode : int {
    ZrAccessExists = 1,
    ZrAccessExists2 = 2,
    ZrAccessWritable = 4,
    ZrAccessFileOnly = 8,
    ZrAccessDirectoryOnly = 16,
};

// 0 on success, 1 when a destination folder could not be created. Symbolic links, hidden
// entries and "Thumbs.db" files are not copied; an existing file is kept unless overwrite.
ZRCORE_EXPORT int CopyDirectory(const ZrString &source, const ZrString &destination, bool overwrite);
// Renames the tree, or merges it into an existing folder (replacing files there).
ZRCORE_EXPORT void MoveDirectory(const ZrString &source, const ZrString &destination, bool replaceExisting);
// Removes the folder's files (and with recursive its subfolders), then the folder itself.
// Entries whose names begin with "." stay. A symbolic link is removed, never followed.
// An empty path and a file-system root are refused.
ZRCORE_EXPORT void DeleteDirectory(const ZrString &path, bool recursive);
// DeleteDirectory of the entry "name" of the open folder, reached through the folder's
// descriptor and never through a link; path names it in messages.
ZRCORE_EXPORT void DeleteDirectoryAt(int folder, const QByteArray &name, const ZrString &path, bool recursive);
ZRCORE_EXPORT void SafeDeleteDirectory(const ZrString &path, bool recursive);
ZRCORE_EXPORT QList<QFileInfo> GetEntryList(const ZrString &path, const QStringList &nameFilters,
                                            QDir::Filter filters, QDir::SortFlag sort);
// The bytes of the files in the tree; symbolic links and special files do not count.
ZRCORE_EXPORT qint64 ZrGetFolderSize(const QString &path);
// Creates the folder with its missing parents; a relative path is created as one level.
ZRCORE_EXPORT bool ZrCreateDirectoryW(const wchar_t *path);
ZRCORE_EXPORT bool ZrSetCurrentDirW(const wchar_t *path);

ZRCORE_EXPORT bool ZrAccessFileQ(const QString &path, int mode);
ZRCORE_EXPORT bool ZrCopyFileQ(const QString &source, const QString &destination, bool failIfExists);
ZRCORE_EXPORT bool ZrMoveFileQ(const QString &source, const QString &destination, bool replaceExisting);
// True when the path is gone; retries for about half a second.
ZRCORE_EXPORT bool ZrDeleteFileQ(const QString &path);
ZRCORE_EXPORT void ZrGetFileSizeQ(const QString &path, qint64 &size);

extern "C" {
ZRCORE_EXPORT bool ZrAccessFile(const char *path, int mode);
ZRCORE_EXPORT bool ZrCopyFile(const char *source, const char *destination, bool failIfExists);
ZRCORE_EXPORT bool ZrMoveFile(const char *source, const char *destination, bool replaceExisting);
ZRCORE_EXPORT bool ZrDeleteFile(const char *path);
// The path is Latin-1; the size is cut to 32 bits; 0 when the file cannot be opened.
ZRCORE_EXPORT int FileSize(const char *path, int length);
ZRCORE_EXPORT bool ZrGetAvailableSizeFromDevice(const char *path, qint64 &size);
// The buffer must hold the root name ("D:\" and its NUL).
ZRCORE_EXPORT bool ZrGetRootName(const char *path, char *rootName);
ZRCORE_EXPORT void ZrGetFileSize(const char *path, qint64 &size);
}

ZRCORE_EXPORT bool ZrGetDiskFreeSpace(const ZrString &path, qint64 &availableToCaller, qint64 &total,
                                      qint64 &free);
// The bytes available to the caller, or -1.
ZRCORE_EXPORT qint64 ZrGetAvailableSizeFromDeviceQ(const ZrString &path);
// The drive root ("D:\") found in the path, empty when there is none.
ZRCORE_EXPORT QString ZrGetRootNameQ(const QString &path);

ZRCORE_EXPORT QDir GetApplicationDirectory();
ZRCORE_EXPORT QDir GetApplicationDirectory(const QString &subPath);
ZRCORE_EXPORT QString GetApplicationDirectoryPath();
ZRCORE_EXPORT QString GetApplicationDirectoryPath(const QString &subPath);
ZRCORE_EXPORT QString GetApplicationDirectoryFilePath(const QString &fileName);

ZRCORE_EXPORT QString GetValidFileName(const QString &name);
ZRCORE_EXPORT QString PathRename(const QString &path, ZrPathRenameRuleWhitespace whitespaceRule,
                                 ZrPathRenameRuleSpecial specialRule, ZrPathRenameRuleType typeRule);
// The C form: Latin-1 input, written with QStringToLocal8Bit, whose result it returns.
ZRCORE_EXPORT int PathRename(const char *text, int length, char *buffer, int bufferLength,
                             int whitespaceRule, int specialRule, int typeRule);
