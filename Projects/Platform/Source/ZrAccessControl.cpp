/*
 * Reads, edits and writes access lists for files, folders and shares, reporting failures as
 * Windows error codes. A caller fills a ZrAcl with getAcl, merges entries in memory with
 * setEntriesInAcl or empties it with clearAcl, and stores it with setAcl; nothing reaches the disk
 * or the share table before that last call. File lists travel through readPosixAcl, applyPosix and
 * buildPosixAcl, while share lists keep their Windows entries and go through applyShare. Failures
 * detected here pass through fail, so the returned code is also the last error.
 */
#include "ZrAccessControl.h"

#include "ZrWindowsError.h"

#include <QFile>
#include <QRegularExpression>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using ZrAccessControl::ZrPosixAce;
using ZrAccessControl::ZrTrustee;

// Same bit values as one octal digit of a file mode, so read and execute together are 5.
enum Perm : uint8_t { PermRead = 4, PermWrite = 2, PermExecute = 1 };

// An unmapped row marks a SID that is recognised but has no Linux principal; lookupSid turns it
// down before kind is used.
struct WellKnownSid
{
    const char *sid;
    ZrTrustee::Kind kind;
    const char *group; // for groups: looked up by name; nullptr with User means root
    bool mapped;
};

const WellKnownSid kWellKnown[] = {
    {"S-1-0-0", ZrTrustee::Others, nullptr, false},       // null SID
    {"S-1-1-0", ZrTrustee::Others, nullptr, true},        // Everyone
    {"S-1-5-3", ZrTrustee::Others, nullptr, false},       // Batch
    {"S-1-5-6", ZrTrustee::Group, "daemon", true},        // Service
    {"S-1-5-13", ZrTrustee::Others, nullptr, false},      // Terminal Server User
    {"S-1-5-18", ZrTrustee::User, nullptr, true},         // LocalSystem
    {"S-1-5-32-544", ZrTrustee::Group, "sudo", true},     // Administrators
    {"S-1-5-32-545", ZrTrustee::Group, "users", true},    // Users
    {"S-1-5-32-546", ZrTrustee::Group, "nogroup", true},  // Guests
};

// Records the code and hands it back, so a caller can report and return in one statement.
uint32_t fail(uint32_t code)
{
    ZrWindowsError::setLastError(code);
    return code;
}

uint32_t failErrno(int errnum)
{
    return fail(ZrWindowsError::fromErrno(errnum));
}

// The result points into the static table, so it stays valid and must not be freed.
const WellKnownSid *findSid(const QString &sid)
{
    for (const WellKnownSid &known : kWellKnown) {
        if (sid.compare(QLatin1String(known.sid), Qt::CaseInsensitive) == 0)
            return &known;
    }
    return nullptr;
}

// Each generic bit is checked on its own, so combinations add up: GenericRead with GenericExecute
// (0xA0000000) gives 4 | 1 = 5. A mask with none of the four, such as Delete alone, gives 0.
uint8_t posixPerms(uint32_t accessMask)
{
    uint8_t perms = 0;
    if (accessMask & (ZrAccessControl::GenericAll))
        perms |= PermRead | PermWrite | PermExecute;
    if (accessMask & ZrAccessControl::GenericRead)
        perms |= PermRead;
    if (accessMask & ZrAccessControl::GenericWrite)
        perms |= PermWrite;
    if (accessMask & ZrAccessControl::GenericExecute)
        perms |= PermExecute;
    return perms;
}

// --- POSIX ACLs ------------------------------------------------------------------------------

struct AclDeleter
{
    // Memory handed out by libacl has to go back through acl_free, not delete.
    void operator()(void *p) const { acl_free(p); }
};
using AclPtr = std::unique_ptr<std::remove_pointer_t<acl_t>, AclDeleter>;

// A folder without a default ACL yields an ACL with no entries, so the loop does not run and the
// result is Success with an empty list. A failure halfway leaves the entries read so far in the
// list.
uint32_t readPosixAcl(const QByteArray &path, acl_type_t type, QList<ZrPosixAce> *entries)
{
    AclPtr acl(acl_get_file(path.constData(), type));
    if (!acl)
        return failErrno(errno);
    entries->clear();
    acl_entry_t entry;
    for (int rc = acl_get_entry(acl.get(), ACL_FIRST_ENTRY, &entry); rc == 1;
         rc = acl_get_entry(acl.get(), ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag;
        acl_permset_t permset;
        if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &permset) != 0)
            return failErrno(errno);
        ZrPosixAce ace;
        switch (tag) {
        case ACL_USER_OBJ: ace.tag = ZrPosixAce::UserObj; break;
        case ACL_USER: ace.tag = ZrPosixAce::User; break;
        case ACL_GROUP_OBJ: ace.tag = ZrPosixAce::GroupObj; break;
        case ACL_GROUP: ace.tag = ZrPosixAce::Group; break;
        case ACL_MASK: ace.tag = ZrPosixAce::Mask; break;
        case ACL_OTHER: ace.tag = ZrPosixAce::Other; break;
        default: return fail(ZrWindowsError::InvalidData);
        }
        // Only these two tags carry a qualifier. It is a separate allocation, so it is read and
        // then freed here.
        if (tag == ACL_USER || tag == ACL_GROUP) {
            void *qualifier = acl_get_qualifier(entry);
            if (!qualifier)
                return failErrno(errno);
            ace.id = tag == ACL_USER ? *static_cast<uid_t *>(qualifier) : *static_cast<gid_t *>(qualifier);
            acl_free(qualifier);
        }
        ace.perms = uint8_t((acl_get_perm(permset, ACL_READ) == 1 ? PermRead : 0)
                            | (acl_get_perm(permset, ACL_WRITE) == 1 ? PermWrite : 0)
                            | (acl_get_perm(permset, ACL_EXECUTE) == 1 ? PermExecute : 0));
        entries->append(ace);
    }
    return ZrWindowsError::Success;
}

// The entries in the order the kernel keeps them, with the mask recomputed as the union of
// the group class, so that every entry gets the rights it was given.
QList<ZrPosixAce> normalized(QList<ZrPosixAce> entries)
{
    // The old mask has to go first: the loop below would count it into the union, and the list
    // could end up with two masks.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const ZrPosixAce &ace) { return ace.tag == ZrPosixAce::Mask; }),
                  entries.end());
    bool named = false;
    uint8_t mask = 0;
    for (const ZrPosixAce &ace : entries) {
        if (ace.tag == ZrPosixAce::User || ace.tag == ZrPosixAce::Group)
            named = true;
        // Owner and other stay out because the mask does not limit them. With the owning group at
        // 5 and a named user at 2, the mask becomes 5 | 2 = 7.
        if (ace.tag != ZrPosixAce::UserObj && ace.tag != ZrPosixAce::Other)
            mask |= ace.perms;
    }
    // A mask is required as soon as a named user or group exists; without one the owning group's
    // rights apply directly.
    if (named)
        entries.append({ZrPosixAce::Mask, 0, mask});
    // The declaration order of ZrPosixAce::Tag is the sort order, so reordering that enum changes
    // the list written.
    std::sort(entries.begin(), entries.end(), [](const ZrPosixAce &a, const ZrPosixAce &b) {
        return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
    });
    return entries;
}

uint32_t buildPosixAcl(const QList<ZrPosixAce> &entries, AclPtr *result)
{
    AclPtr acl(acl_init(entries.size()));
    if (!acl)
        return failErrno(errno);
    for (const ZrPosixAce &ace : normalized(entries)) {
        // acl_create_entry may move the ACL while growing it, so ownership is given up for the
        // call and taken back from raw before any return.
        acl_t raw = acl.release();
        acl_entry_t entry;
        const int rc = acl_create_entry(&raw, &entry);
        acl.reset(raw);
        if (rc != 0)
            return failErrno(errno);
        // Indexed by ZrPosixAce::Tag, so the two orders must stay the same.
        static const acl_tag_t tags[] = {ACL_USER_OBJ, ACL_USER, ACL_GROUP_OBJ, ACL_GROUP, ACL_MASK, ACL_OTHER};
        acl_permset_t permset;
        if (acl_set_tag_type(entry, tags[ace.tag]) != 0 || acl_get_permset(entry, &permset) != 0
            || acl_clear_perms(permset) != 0)
            return failErrno(errno);
        if (ace.tag == ZrPosixAce::User) {
            const uid_t uid = ace.id;
            if (acl_set_qualifier(entry, &uid) != 0)
                return failErrno(errno);
        } else if (ace.tag == ZrPosixAce::Group) {
            const gid_t gid = ace.id;
            if (acl_set_qualifier(entry, &gid) != 0)
                return failErrno(errno);
        }
        if (((ace.perms & PermRead) && acl_add_perm(permset, ACL_READ) != 0)
            || ((ace.perms & PermWrite) && acl_add_perm(permset, ACL_WRITE) != 0)
            || ((ace.perms & PermExecute) && acl_add_perm(permset, ACL_EXECUTE) != 0))
            return failErrno(errno);
    }
    // Refuses lists that lack the owner, group or other entry, or that name the same user or group
    // twice. The result is handed over only after this check.
    if (acl_valid(acl.get()) != 0)
        return fail(ZrWindowsError::InvalidParameter);
    *result = std::move(acl);
    return ZrWindowsError::Success;
}

ZrPosixAce *findEntry(QList<ZrPosixAce> &entries, ZrPosixAce::Tag tag, uint32_t id)
{
    for (ZrPosixAce &ace : entries) {
        // "Other" exists once and has no id, so its id is not compared.
        if (ace.tag == tag && (tag == ZrPosixAce::Other || ace.id == id))
            return &ace;
    }
    return nullptr;
}

// Only named entries and "other" are touched. The owner and owning group entries stay as they are,
// even when the trustee is that same user or group.
void applyPosix(QList<ZrPosixAce> &entries, const ZrTrustee &trustee, uint8_t perms, ZrAccessControl::AccessMode mode)
{
    const ZrPosixAce::Tag tag = trustee.kind == ZrTrustee::User    ? ZrPosixAce::User
                                : trustee.kind == ZrTrustee::Group ? ZrPosixAce::Group
                                                                   : ZrPosixAce::Other;
    ZrPosixAce *ace = findEntry(entries, tag, trustee.id);
    // A valid ACL needs its "other" entry, so removing that one means taking its rights to 0.
    // Named entries are really erased, after which ace must not be used.
    const auto removeEntry = [&] {
        if (tag == ZrPosixAce::Other) {
            ace->perms = 0;
            return;
        }
        entries.erase(std::find(entries.begin(), entries.end(), *ace));
    };
    switch (mode) {
    case ZrAccessControl::Grant:
        if (ace)
            ace->perms |= perms;
        else if (perms)
            entries.append({tag, trustee.id, perms});
        break;
    // Replaces the rights instead of adding to them. With no rights left a named entry is dropped,
    // while "other" stays with 0.
    case ZrAccessControl::Set:
        if (ace && (perms || tag == ZrPosixAce::Other))
            ace->perms = perms;
        else if (ace)
            removeEntry();
        else if (perms)
            entries.append({tag, trustee.id, perms});
        break;
    // An existing entry keeps what is not denied: 7 with GenericWrite denied becomes 7 & ~2 = 5.
    case ZrAccessControl::Deny:
        // A named entry without rights refuses its trustee what "other" would give, which is
        // the nearest POSIX comes to a denied entry (Linux looks at named entries only while
        // the group class holds some right).
        if (ace)
            ace->perms &= uint8_t(~perms);
        else
            entries.append({tag, trustee.id, 0});
        break;
    case ZrAccessControl::Revoke:
        if (ace)
            removeEntry();
        break;
    }
}

// A new default ACL starts from the folder's own owner, group and other rights, as setfacl does.
QList<ZrPosixAce> seedDefaults(const QList<ZrPosixAce> &access)
{
    QList<ZrPosixAce> seed;
    for (const ZrPosixAce &ace : access) {
        if (ace.tag == ZrPosixAce::UserObj || ace.tag == ZrPosixAce::GroupObj || ace.tag == ZrPosixAce::Other)
            seed.append(ace);
    }
    return seed;
}

// --- Shares ----------------------------------------------------------------------------------

void applyShare(QList<ZrShareAce> &entries, const QString &sid, uint32_t accessMask, ZrAccessControl::AccessMode mode,
                uint8_t flags)
{
    const auto sameTrustee = [&](const ZrShareAce &ace) { return ace.trustee.compare(sid, Qt::CaseInsensitive) == 0; };
    // Entries merge only when trustee, type and flags all agree, so one trustee can hold several
    // entries that differ in flags. False tells the caller to add a new one.
    const auto merge = [&](uint8_t type) {
        for (ZrShareAce &ace : entries) {
            if (sameTrustee(ace) && ace.type == type && ace.flags == flags) {
                ace.accessMask |= accessMask;
                return true;
            }
        }
        return false;
    };
    switch (mode) {
    // New allowed entries go to the end, which keeps them behind the denied ones.
    case ZrAccessControl::Grant:
        if (accessMask && !merge(ZrAccessControl::AccessAllowed))
            entries.append({sid, accessMask, ZrAccessControl::AccessAllowed, flags});
        break;
    case ZrAccessControl::Set:
        // Drops the trustee's denied entries as well as the allowed ones, whatever their flags, so
        // the new entry is its only one. An empty mask leaves it with none.
        entries.erase(std::remove_if(entries.begin(), entries.end(), sameTrustee), entries.end());
        if (accessMask)
            entries.append({sid, accessMask, ZrAccessControl::AccessAllowed, flags});
        break;
    case ZrAccessControl::Deny:
        if (accessMask && !merge(ZrAccessControl::AccessDenied)) {
            // Denied entries come first, as Windows orders them.
            const auto firstAllowed = std::find_if(entries.begin(), entries.end(), [](const ZrShareAce &ace) {
                return ace.type != ZrAccessControl::AccessDenied;
            });
            // With denied A and allowed B in the list, a denied C lands between them; without an
            // allowed entry it goes to the end.
            entries.insert(firstAllowed, {sid, accessMask, ZrAccessControl::AccessDenied, flags});
        }
        break;
    case ZrAccessControl::Revoke:
        entries.erase(std::remove_if(entries.begin(), entries.end(), sameTrustee), entries.end());
        break;
    }
}

} // namespace

uint32_t ZrAccessControl::lookupSid(const QString &sid, ZrTrustee *trustee)
{
    // Tells an unknown but well-formed SID from plain text: "S-1-5-21-7" gives ErrorNoneMapped,
    // "Bob" gives ErrorInvalidSid.
    static const QRegularExpression sidSyntax(QStringLiteral("^S-1(-\\d+)+$"), QRegularExpression::CaseInsensitiveOption);
    const WellKnownSid *known = findSid(sid);
    if (!known)
        return fail(sidSyntax.match(sid).hasMatch() ? ErrorNoneMapped : ErrorInvalidSid);
    if (!known->mapped)
        return fail(ErrorNoneMapped);
    // For a User row the id keeps its default 0, which is root.
    ZrTrustee result;
    result.kind = known->kind;
    if (known->kind == ZrTrustee::Group) {
        group entry{};
        group *found = nullptr;
        std::vector<char> buffer(16384);
        // A missing group returns 0 with found left null, so both are checked. A failed lookup is
        // reported like a missing group.
        if (getgrnam_r(known->group, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return fail(ErrorNoneMapped);
        result.id = found->gr_gid;
    }
    if (trustee)
        *trustee = result;
    return ZrWindowsError::Success;
}

uint32_t ZrAccessControl::getAcl(const QString &objectName, ObjectType type, ZrAcl *acl)
{
    if (!acl || objectName.isEmpty())
        return fail(ZrWindowsError::InvalidParameter);
    // Filled locally and copied out at the end, so a failure leaves the caller's list unchanged.
    ZrAcl result;
    result.type = type;
    if (type == Share) {
        ZrShareInfo share;
        if (const uint32_t code = ZrShareTable::get(objectName, &share))
            return fail(code);
        result.share = share.acl;
    } else if (type == FileObject) {
        const QByteArray path = QFile::encodeName(objectName);
        struct stat status {};
        if (::stat(path.constData(), &status) != 0)
            return failErrno(errno);
        result.directory = S_ISDIR(status.st_mode);
        if (const uint32_t code = readPosixAcl(path, ACL_TYPE_ACCESS, &result.access))
            return code;
        // Only folders can hold a default ACL.
        if (result.directory) {
            if (const uint32_t code = readPosixAcl(path, ACL_TYPE_DEFAULT, &result.defaults))
                return code;
        }
    } else {
        return fail(ZrWindowsError::InvalidParameter);
    }
    *acl = result;
    return ZrWindowsError::Success;
}

uint32_t ZrAccessControl::setEntriesInAcl(const ZrExplicitAccess &entry, ZrAcl *acl)
{
    // The mode's type can hold any 32-bit value, and the switches in applyPosix and applyShare
    // have no default case.
    if (!acl || entry.mode < Grant || entry.mode > Revoke)
        return fail(ZrWindowsError::InvalidParameter);
    ZrTrustee trustee;
    if (const uint32_t code = lookupSid(entry.sid, &trustee))
        return code;

    if (acl->type == Share) {
        // lookupSid has succeeded, so findSid cannot return null here. The table's spelling is
        // stored: "s-1-1-0" becomes "S-1-1-0".
        applyShare(acl->share, QString::fromLatin1(findSid(entry.sid)->sid), entry.accessMask, entry.mode,
                   uint8_t(entry.inheritance & 0xff));
        return ZrWindowsError::Success;
    }

    const uint8_t perms = posixPerms(entry.accessMask);
    // Inheritance means something only on folders; NoPropagateInherit has no POSIX form, a
    // default ACL always passes on to the folders below.
    if (!(entry.inheritance & InheritOnly))
        applyPosix(acl->access, trustee, perms, entry.mode);
    if (acl->directory && (entry.inheritance & (ObjectInherit | ContainerInherit))) {
        if (acl->defaults.isEmpty()) {
            if (entry.mode == Revoke)
                return ZrWindowsError::Success;
            // A default ACL with only a named entry would be invalid, hence the seed. The access
            // list may already include this entry, so a grant to Everyone shows up in the seed
            // too.
            acl->defaults = seedDefaults(acl->access);
        }
        applyPosix(acl->defaults, trustee, perms, entry.mode);
    }
    return ZrWindowsError::Success;
}

void ZrAccessControl::clearAcl(ZrAcl *acl)
{
    QList<ZrPosixAce> restricted;
    for (const ZrPosixAce &ace : acl->access) {
        if (ace.tag == ZrPosixAce::UserObj)
            restricted.append(ace);
    }
    // A list without an owner entry, such as one never read from a file, gets full owner rights.
    if (restricted.isEmpty())
        restricted.append({ZrPosixAce::UserObj, 0, PermRead | PermWrite | PermExecute});
    // Set to 0 rather than left out, because buildPosixAcl refuses a list without these two.
    restricted.append({ZrPosixAce::GroupObj, 0, 0});
    restricted.append({ZrPosixAce::Other, 0, 0});
    acl->access = restricted;
    acl->defaults.clear();
    acl->share.clear();
}

uint32_t ZrAccessControl::setAcl(const QString &objectName, const ZrAcl &acl)
{
    if (objectName.isEmpty())
        return fail(ZrWindowsError::InvalidParameter);
    if (acl.type == Share) {
        ZrShareInfo share;
        // The current record is read first so that only its list is replaced and the other fields
        // survive.
        if (const uint32_t code = ZrShareTable::get(objectName, &share))
            return fail(code);
        share.acl = acl.share;
        if (const uint32_t code = ZrShareTable::set(share))
            return fail(code);
        return ZrWindowsError::Success;
    }
    if (acl.type != FileObject)
        return fail(ZrWindowsError::InvalidParameter);

    const QByteArray path = QFile::encodeName(objectName);
    AclPtr access;
    // Both ACLs are built before either is written, so a list that fails validation changes
    // nothing on disk.
    if (const uint32_t code = buildPosixAcl(acl.access, &access))
        return code;
    AclPtr defaults;
    if (acl.directory && !acl.defaults.isEmpty()) {
        if (const uint32_t code = buildPosixAcl(acl.defaults, &defaults))
            return code;
    }
    if (acl_set_file(path.constData(), ACL_TYPE_ACCESS, access.get()) != 0)
        return failErrno(errno);
    if (acl.directory) {
        // A null pointer here means the list has no default entries, so the folder's default ACL
        // is removed.
        const int rc = defaults ? acl_set_file(path.constData(), ACL_TYPE_DEFAULT, defaults.get())
                                : acl_delete_def_file(path.constData());
        if (rc != 0)
            return failErrno(errno);
    }
    return ZrWindowsError::Success;
}
