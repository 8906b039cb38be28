#pragma once

#include "ZrOSExport.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <system_error>
#include <tuple>

// Small queries of the operating system behind Qt types. Nothing here throws; failures give an
// empty value or false, and the Windows error code stays readable through ZrGetLastError.
namespace ZrOS {

struct ZrGetDiskFreeSpaceResult
{
    uint64_t freeBytesAvailable = 0; // free space the calling user may use
    uint64_t totalBytes = 0;
    uint64_t totalFreeBytes = 0;
};

struct ZrGetVolumeInformationResult
{
    QString volumeName;
    uint32_t serialNumber = 0;
    uint32_t maximumComponentLength = 0;
    uint32_t fileSystemFlags = 0;
    QString fileSystemName;
};

// Shell folder numbers, passed through unchanged; other numbers may be cast to the type.
enum ZrSHGetFolderPathID : int {
    ZrFolderAppData = 26,
    ZrFolderCommonAppData = 35,
};

// Major, minor, patch and build of the file's version resource.
ZROS_EXPORT std::optional<std::tuple<short, short, short, short>>
GetApplicationVersionInfo(const QString &file);

ZROS_EXPORT std::optional<ZrGetDiskFreeSpaceResult> ZrGetDiskFreeSpace(const QString &path);
ZROS_EXPORT std::optional<ZrGetVolumeInformationResult> ZrGetVolumeInformation(const QString &rootPath);
// The mount point that holds the path, with a trailing separator; a null text on failure.
ZROS_EXPORT QString ZrGetVolumePathName(const QString &path);

ZROS_EXPORT std::error_code ZrGetLastError();

ZROS_EXPORT bool ZrGetModuleFileName(QString &path);
ZROS_EXPORT bool ZrGetUserName(QString &name);
ZROS_EXPORT bool ZrSHGetFolderPath(ZrSHGetFolderPathID folder, QString &path);

// The program's command line, its arguments quoted so that ZrCommandLineToArgV gives them back.
ZROS_EXPORT bool ZrGetCommandLine(QString &commandLine);
// Splits a command line by the Windows rules for program arguments and appends the pieces.
ZROS_EXPORT bool ZrCommandLineToArgV(const QString &commandLine, QStringList &arguments);
ZROS_EXPORT bool ZrCommandLineToArgV(QStringList &arguments);

} // namespace ZrOS
