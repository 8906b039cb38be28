#pragma once

#include "ZrPlatformExport.h"

#include <QString>

#include <cstdint>
#include <optional>

// Mounted file systems: which one holds a path, its space and its kind. Failures leave a
// Windows error code in the calling thread's last error.
namespace ZrVolumes {

struct ZrMount
{
    QString mountPoint;     // without a trailing separator, "/" for the root
    QString fileSystemType; // as the kernel names it: "ext4", "tmpfs", "overlay", ...
    QString source;         // the mounted device or its stand-in
    uint64_t device = 0;    // the device number of the mounted file system
};

struct ZrDiskSpace
{
    uint64_t availableBytes = 0; // free space an unprivileged user may use
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
};

struct ZrVolumeInformation
{
    QString label;              // the file system's label, empty when it has none
    uint32_t serialNumber = 0;  // from the file system id
    uint32_t maximumComponentLength = 0;
    bool readOnly = false;
    QString fileSystemType;
};

// Windows' drive types of a volume.
enum ZrDriveType : uint32_t {
    DriveUnknown = 0,
    DriveNoRootDir = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
};

// The drive type of a mount: remote for network file systems, removable below /media and
// /run/media, fixed for every other local one.
ZRPLATFORM_EXPORT ZrDriveType driveTypeOf(const ZrMount &mount);

// The drive type of the mount that holds the path (see mountOf); no root when there is none.
ZRPLATFORM_EXPORT ZrDriveType driveType(const QString &path);

// The mount that holds the path. The path need not exist: its nearest existing ancestor
// decides. Symbolic links are resolved first.
ZRPLATFORM_EXPORT std::optional<ZrMount> mountOf(const QString &path);

// Space of the file system that holds the existing path.
ZRPLATFORM_EXPORT std::optional<ZrDiskSpace> diskSpace(const QString &path);

// Label and data of the file system that holds the existing path.
ZRPLATFORM_EXPORT std::optional<ZrVolumeInformation> volumeInformation(const QString &path);

} // namespace ZrVolumes
