/*
 * Finds the mount that holds a path and derives the drive type, label and other volume facts from
 * it. A path is first made canonical, then compared with the mount points in /proc/self/mountinfo,
 * where the deepest match wins. Sizes and flags come from statvfs instead, which needs an existing
 * path, while the mount lookup also accepts one whose tail is missing. Failures return an empty
 * value and set the last error; the drive type query answers DriveNoRootDir.
 */
#include "ZrVolumes.h"

#include "ZrWindowsError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as three octal digits.
QByteArray unescape(const QByteArray &field)
{
    QByteArray result;
    result.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // "my\040disk" becomes "my disk": octal 040 is 32, a blank. The three digits are skipped
        // here and the backslash by the loop. A backslash without three octal digits after it is
        // kept as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                result.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        result.append(field[i]);
    }
    return result;
}

// The canonical form of a path whose tail may not exist yet.
std::optional<QByteArray> canonicalPath(const QString &path)
{
    if (path.isEmpty()) {
        ZrWindowsError::setLastError(ZrWindowsError::InvalidParameter);
        return std::nullopt;
    }
    // Relative paths start at the current folder. cleanPath removes ".." by text alone, before any
    // link is resolved.
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    QString rest;
    for (;;) {
        const QByteArray encoded = QFile::encodeName(existing);
        if (char *resolved = realpath(encoded.constData(), nullptr)) {
            QByteArray result(resolved);
            free(resolved);
            if (!rest.isEmpty())
                result += (result.endsWith('/') ? "" : "/") + QFile::encodeName(rest);
            return result;
        }
        // A missing part, or a file where a folder should be, moves the search one level up. Other
        // errors, such as denied access or a loop of links, end it, because the real location
        // cannot be known.
        if (errno != ENOENT && errno != ENOTDIR) {
            ZrWindowsError::setLastError(ZrWindowsError::fromErrno(errno));
            return std::nullopt;
        }
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || existing == QLatin1String("/")) {
            ZrWindowsError::setLastError(ZrWindowsError::PathNotFound);
            return std::nullopt;
        }
        const QString component = existing.mid(slash + 1);
        // With /home/u existing, "/home/u/new/a" moves "a" and then "new" into the rest, giving
        // "new/a". realpath then resolves "/home/u", and the two are joined again.
        rest = rest.isEmpty() ? component : component + QLatin1Char('/') + rest;
        // For "/new" the slash is at 0, and left(0) would give an empty path instead of the root.
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
}

// The queries name folders: Windows reports a missing one as path not found.
uint32_t folderError(int errnum)
{
    return errnum == ENOENT ? uint32_t(ZrWindowsError::PathNotFound) : ZrWindowsError::fromErrno(errnum);
}

bool isBelow(const QByteArray &path, const QByteArray &mountPoint)
{
    if (mountPoint == "/")
        return true;
    // The character after the prefix must be a slash, so "/mnt/data2" is not below "/mnt/data".
    // The index is in range because a path that starts with the mount point without equalling it
    // is longer. The root is handled above, as it already ends in a slash.
    return path == mountPoint || (path.startsWith(mountPoint) && path.at(mountPoint.size()) == '/');
}

// Compares resolved device paths, since both the mount's source and the entries in by-label may be
// links to the same device. Sources outside /dev, such as network shares, have no label here, and
// neither has a device without an entry; both give an empty string.
QString labelOf(const QString &source)
{
    const QByteArray device = QFile::encodeName(source);
    if (!device.startsWith("/dev/"))
        return {};
    char *resolvedDevice = realpath(device.constData(), nullptr);
    if (!resolvedDevice)
        return {};
    const QByteArray target(resolvedDevice);
    free(resolvedDevice);
    const QDir labels(QStringLiteral("/dev/disk/by-label"));
    for (const QString &label : labels.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QByteArray link = QFile::encodeName(labels.filePath(label));
        char *resolved = realpath(link.constData(), nullptr);
        if (!resolved)
            continue;
        const bool same = target == resolved;
        free(resolved);
        if (same) {
            // udev escapes blanks and slashes as \x20, \x2f.
            QByteArray name = QFile::encodeName(label);
            QByteArray decoded;
            // Decoding works on bytes and the UTF-8 conversion comes last, because one character
            // may be spread over several escapes.
            for (int i = 0; i < name.size(); ++i) {
                if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
                    bool ok = false;
                    const int value = name.mid(i + 2, 2).toInt(&ok, 16);
                    if (ok) {
                        decoded.append(static_cast<char>(value));
                        i += 3;
                        continue;
                    }
                }
                decoded.append(name[i]);
            }
            return QString::fromUtf8(decoded);
        }
    }
    return {};
}

} // namespace

std::optional<ZrVolumes::ZrMount> ZrVolumes::mountOf(const QString &path)
{
    // Links are resolved first, so the answer is the mount of the target and not of the link.
    const auto canonical = canonicalPath(path);
    if (!canonical)
        return std::nullopt;

    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly)) {
        ZrWindowsError::setLastError(ZrWindowsError::AccessDenied);
        return std::nullopt;
    }
    // The longest mount point above the path wins; of equal ones, the last mounted (it
    // hides the ones below it).
    std::optional<ZrMount> best;
    int bestLength = -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // id parent major:minor root mountpoint options [optional...] - type source superoptions
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields varies, so type and source are counted from the lone "-".
        // The line is split before unescaping; otherwise a blank in a mount point would shift the
        // fields.
        const int separator = fields.indexOf("-");
        if (fields.size() < 5 || separator < 5 || separator + 2 >= fields.size())
            continue;
        const QByteArray mountPoint = unescape(fields[4]);
        // Equal length does not skip the line, which lets a later mount on the same point replace
        // the earlier one.
        if (!isBelow(*canonical, mountPoint) || mountPoint.size() < bestLength)
            continue;
        const QList<QByteArray> numbers = fields[2].split(':');
        ZrMount mount;
        mount.mountPoint = QFile::decodeName(mountPoint);
        mount.fileSystemType = QString::fromUtf8(unescape(fields[separator + 1]));
        mount.source = QFile::decodeName(unescape(fields[separator + 2]));
        if (numbers.size() == 2)
            mount.device = makedev(numbers[0].toUInt(), numbers[1].toUInt());
        best = mount;
        bestLength = mountPoint.size();
    }
    if (!best)
        ZrWindowsError::setLastError(ZrWindowsError::PathNotFound);
    return best;
}

ZrVolumes::ZrDriveType ZrVolumes::driveTypeOf(const ZrMount &mount)
{
    static const char *const remote[] = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
    // The type is tested before the place, so an NFS share mounted below /media is remote and not
    // removable. Network file systems missing from the list are judged by their mount point.
    for (const char *type : remote) {
        if (mount.fileSystemType == QLatin1String(type))
            return DriveRemote;
    }
    if (mount.mountPoint.startsWith(QLatin1String("/media/")) || mount.mountPoint.startsWith(QLatin1String("/run/media/")))
        return DriveRemovable;
    return DriveFixed;
}

ZrVolumes::ZrDriveType ZrVolumes::driveType(const QString &path)
{
    const auto mount = mountOf(path);
    return mount ? driveTypeOf(*mount) : DriveNoRootDir;
}

std::optional<ZrVolumes::ZrDiskSpace> ZrVolumes::diskSpace(const QString &path)
{
    struct statvfs info{};
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty() || statvfs(encoded.constData(), &info) != 0) {
        ZrWindowsError::setLastError(encoded.isEmpty() ? ZrWindowsError::InvalidParameter : folderError(errno));
        return std::nullopt;
    }
    // statvfs counts blocks in units of f_frsize; f_bsize serves when that is 0. With 4096-byte
    // units, 1000 blocks are 4096000 bytes.
    const uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    ZrDiskSpace space;
    // f_bavail leaves out the blocks reserved for privileged users, while f_bfree includes them,
    // so available can be less than free.
    space.availableBytes = static_cast<uint64_t>(info.f_bavail) * unit;
    space.totalBytes = static_cast<uint64_t>(info.f_blocks) * unit;
    space.freeBytes = static_cast<uint64_t>(info.f_bfree) * unit;
    return space;
}

std::optional<ZrVolumes::ZrVolumeInformation> ZrVolumes::volumeInformation(const QString &path)
{
    struct statvfs info{};
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty() || statvfs(encoded.constData(), &info) != 0) {
        ZrWindowsError::setLastError(encoded.isEmpty() ? ZrWindowsError::InvalidParameter : folderError(errno));
        return std::nullopt;
    }
    const auto mount = mountOf(path);
    if (!mount)
        return std::nullopt;
    ZrVolumeInformation volume;
    volume.label = labelOf(mount->source);
    // Keeps the low 32 bits of the file system id: 0x1122334455667788 gives 0x55667788.
    volume.serialNumber = static_cast<uint32_t>(info.f_fsid);
    volume.maximumComponentLength = static_cast<uint32_t>(info.f_namemax);
    volume.readOnly = (info.f_flag & ST_RDONLY) != 0;
    volume.fileSystemType = mount->fileSystemType;
    return volume;
}
