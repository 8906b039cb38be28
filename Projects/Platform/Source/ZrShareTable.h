#pragma once

#include "ZrPlatformExport.h"

#include <QList>
#include <QString>

#include <cstdint>

// One access-control entry of a share, kept as it was given.
struct ZrShareAce
{
    QString trustee;
    uint32_t accessMask = 0;
    uint8_t type = 0;
    uint8_t flags = 0;

    bool operator==(const ZrShareAce &other) const
    {
        return trustee == other.trustee && accessMask == other.accessMask && type == other.type && flags == other.flags;
    }
};

struct ZrShareInfo
{
    QString name;
    QString path;
    QString remark;
    QList<ZrShareAce> acl;
    // The level-2 permission bits (1 read, 127 all); kept, not enforced.
    uint32_t permissions = 0;
};

// The emulated network shares of this computer: machine-wide state (written by root only,
// 5 otherwise). Share names compare without regard to case and keep their case.
namespace ZrShareTable {

constexpr uint32_t ErrorInvalidName = 123;
constexpr uint32_t ErrorUnknownDevDir = 2116;
constexpr uint32_t ErrorDuplicateShare = 2118;
constexpr uint32_t ErrorNotConnected = 2250;
constexpr uint32_t ErrorNetNameNotFound = 2310;

// Adds a share of an existing folder (2116 otherwise); 2118 when the name is taken.
ZRPLATFORM_EXPORT uint32_t add(const ZrShareInfo &share);
// Replaces path, remark and entries of an existing share (2310 when there is none).
ZRPLATFORM_EXPORT uint32_t set(const ZrShareInfo &share);
ZRPLATFORM_EXPORT uint32_t remove(const QString &name);
ZRPLATFORM_EXPORT uint32_t get(const QString &name, ZrShareInfo *share);
ZRPLATFORM_EXPORT uint32_t enumerate(QList<ZrShareInfo> *shares);

// "\\host\share\rest" for a local path inside a shared folder (the share with the longest
// matching folder wins); 2250 when no share holds the path.
ZRPLATFORM_EXPORT uint32_t universalName(const QString &localPath, QString *universal);

} // namespace ZrShareTable
