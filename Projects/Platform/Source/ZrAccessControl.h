#pragma once

#include "ZrPlatformExport.h"

#include "ZrShareTable.h"

#include <QList>
#include <QString>

#include <cstdint>

// Access-control lists of files, folders and shares, edited the way Windows edits a DACL:
// read the list, merge one explicit entry into it, write it back.
//
// Files and folders carry POSIX ACLs. Each well-known SID stands for one Linux principal
// (lookupSid): Everyone is the "other" entry, LocalSystem/System the user root,
// Administrators the group "sudo", Users the group "users", Guests the group "nogroup" and
// Service the group "daemon"; the null SID, Batch and Terminal Server User have no Linux
// counterpart. A folder's inheritable entries form its default ACL, which new files and
// folders inside take over. POSIX ACLs know no deny entries, so a deny takes the rights out
// of the trustee's own entry.
//
// Shares keep Windows entries (allowed and denied) in the share table.
namespace ZrAccessControl {

enum ObjectType : uint32_t {
    FileObject = 1,
    Share = 5,
};

enum AccessMode : uint32_t {
    Grant = 1,
    Set = 2,
    Deny = 3,
    Revoke = 4,
};

enum AccessRight : uint32_t {
    Delete = 0x10000,
    GenericAll = 0x10000000,
    GenericExecute = 0x20000000,
    GenericWrite = 0x40000000,
    GenericRead = 0x80000000,
};

enum Inheritance : uint32_t {
    ObjectInherit = 0x1,
    ContainerInherit = 0x2,
    NoPropagateInherit = 0x4,
    InheritOnly = 0x8,
};

enum AceType : uint8_t {
    AccessAllowed = 0,
    AccessDenied = 1,
};

constexpr uint32_t ErrorNoneMapped = 1332;
constexpr uint32_t ErrorInvalidSid = 1337;

// The Linux principal a SID stands for.
struct ZrTrustee
{
    enum Kind { User, Group, Others };
    Kind kind = Others;
    uint32_t id = 0; // uid or gid; unused for Others
};

// One POSIX ACL entry; perms are read 4, write 2, execute 1.
struct ZrPosixAce
{
    enum Tag { UserObj, User, GroupObj, Group, Mask, Other };
    Tag tag = Other;
    uint32_t id = 0; // uid or gid of a named entry
    uint8_t perms = 0;

    bool operator==(const ZrPosixAce &other) const
    {
        return tag == other.tag && id == other.id && perms == other.perms;
    }
};

struct ZrAcl
{
    ObjectType type = FileObject;
    bool directory = false;
    QList<ZrPosixAce> access;   // files and folders
    QList<ZrPosixAce> defaults; // folders; empty when the folder has no default ACL
    QList<ZrShareAce> share;    // shares, denied entries first
};

struct ZrExplicitAccess
{
    QString sid;
    uint32_t accessMask = 0;
    AccessMode mode = Grant;
    uint32_t inheritance = 0;
};

// ErrorInvalidSid for a text that is not one of the well-known SIDs, ErrorNoneMapped for one
// without a Linux principal (or whose group this machine lacks).
ZRPLATFORM_EXPORT uint32_t lookupSid(const QString &sid, ZrTrustee *trustee);

// The object's list: a path (symbolic links followed) or a share name. 87 for other types.
ZRPLATFORM_EXPORT uint32_t getAcl(const QString &objectName, ObjectType type, ZrAcl *acl);

// Merges one entry into the list in memory. Grant adds the rights to the trustee's, Set
// makes them its only ones, Deny takes them away, Revoke drops the trustee. Delete has no
// POSIX counterpart and changes nothing on files.
ZRPLATFORM_EXPORT uint32_t setEntriesInAcl(const ZrExplicitAccess &entry, ZrAcl *acl);

// Takes every entry out: on files only the owner's own rights remain (and root's, which no
// ACL limits), the default ACL goes; a share keeps an empty list, which admits nobody.
ZRPLATFORM_EXPORT void clearAcl(ZrAcl *acl);

// Writes the list as the object's ACL (for folders the access ACL, then the default ACL).
ZRPLATFORM_EXPORT uint32_t setAcl(const QString &objectName, const ZrAcl &acl);

} // namespace ZrAccessControl
