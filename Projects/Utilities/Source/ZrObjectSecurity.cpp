/*
 * Changes the access-control list of a named object by reading it, modifying the copy and writing
 * it back through ZrAccessControl. The add, deny, overwrite and revoke calls each choose an access
 * mode and go through setAccessRight, which turns the rights into a mask, to
 * AddAceToObjectsSecurityDescriptor. deleteAllAce takes its own path, as it has no trustee. A
 * failing step records its name and code through setError; success does not clear that text, so
 * getLastError is meaningful only right after a failure.
 */
#include "ZrObjectSecurity.h"

#include "ZrAccessControl.h"
#include "ZrWindowsError.h"

#include <stdexcept>

namespace {

// Indexed by SecurityIdentifier, so the order must follow that enum: Users = 7 picks S-1-5-32-545.
// Entries 5 and 9 are the same SID, so LocalSystem and System address one trustee. A new entry
// also needs the range check in AddAceToObjectsSecurityDescriptor raised.
const wchar_t *const kSids[] = {
    L"S-1-0-0", L"S-1-1-0", L"S-1-5-3", L"S-1-5-6", L"S-1-5-13",
    L"S-1-5-18", L"S-1-5-32-544", L"S-1-5-32-545", L"S-1-5-32-546", L"S-1-5-18",
};

} // namespace

ZrObjectSecurity::ZrObjectSecurity(const QString &objectName, ObjectType type)
    : m_objectType(type)
    , m_objectName(objectName)
{
}

ZrObjectSecurity::ZrObjectSecurity(const ZrObjectSecurity &other) = default;
ZrObjectSecurity::ZrObjectSecurity(ZrObjectSecurity &&other) noexcept = default;
ZrObjectSecurity &ZrObjectSecurity::operator=(const ZrObjectSecurity &other) = default;
ZrObjectSecurity &ZrObjectSecurity::operator=(ZrObjectSecurity &&other) noexcept = default;
ZrObjectSecurity::~ZrObjectSecurity() = default;

bool ZrObjectSecurity::addAccess(SecurityIdentifier trustee, QFlags<AccessRight> rights,
                                 QFlags<InheriteRule> inheritance)
{
    return setAccessRight(trustee, rights, Grant, inheritance);
}

bool ZrObjectSecurity::denyAccess(SecurityIdentifier trustee, QFlags<AccessRight> rights,
                                  QFlags<InheriteRule> inheritance)
{
    return setAccessRight(trustee, rights, Deny, inheritance);
}

bool ZrObjectSecurity::overwriteAccess(SecurityIdentifier trustee, QFlags<AccessRight> rights,
                                       QFlags<InheriteRule> inheritance)
{
    return setAccessRight(trustee, rights, Set, inheritance);
}

bool ZrObjectSecurity::removeAllAceForSID(SecurityIdentifier trustee)
{
    // One revoke, so the trustee never holds rights in between.
    return setAccessRight(trustee, Read, Revoke, InheriteRules(ObjectInherit | ContainerInherit));
}

bool ZrObjectSecurity::deleteAllAce()
{
    ZrAccessControl::ZrAcl acl;
    const uint32_t readCode = ZrAccessControl::getAcl(m_objectName, ZrAccessControl::ObjectType(m_objectType), &acl);
    if (readCode != 0) {
        setError(QStringLiteral("deleteAllAce -> GetNamedSecurityInfoA"), int(readCode));
        return false;
    }
    // An empty list rather than none: no entry means no access, where no list would mean
    // full access for everyone.
    ZrAccessControl::clearAcl(&acl);
    if (const uint32_t code = ZrAccessControl::setAcl(m_objectName, acl)) {
        setError(QStringLiteral("SetNamedSecurityInfo"), int(code));
        return true;
    }
    return false;
}

const QString &ZrObjectSecurity::getLastError() const
{
    return m_lastError;
}

bool ZrObjectSecurity::setAccessRight(SecurityIdentifier trustee, QFlags<AccessRight> rights, AccessMode mode,
                                      QFlags<InheriteRule> inheritance)
{
    // Read | Write, 0x3, becomes GenericRead | GenericWrite.
    const uint32_t accessMask = getAccessRights(uint32_t(rights));
    return AddAceToObjectsSecurityDescriptor(m_objectName, m_objectType, trustee, m_trusteeForm, accessMask, mode,
                                             uint32_t(inheritance))
        == 0;
}

// Translates the class's own flag bits into ZrAccessControl masks, bit by bit; the two sets of
// values are independent. Bits outside AccessRight are dropped, and no rights give a mask of 0.
uint32_t ZrObjectSecurity::getAccessRights(uint32_t rights)
{
    uint32_t mask = 0;
    if (rights & Read)
        mask |= ZrAccessControl::GenericRead;
    if (rights & Write)
        mask |= ZrAccessControl::GenericWrite;
    if (rights & Execute)
        mask |= ZrAccessControl::GenericExecute;
    if (rights & All)
        mask |= ZrAccessControl::GenericAll;
    if (rights & Delete)
        mask |= ZrAccessControl::Delete;
    return mask;
}

// Does the read, change and write for one trustee and returns 0 or an error code. The object's
// list is touched only by the final setAcl, so a failure in an earlier step leaves it as it was.
int ZrObjectSecurity::AddAceToObjectsSecurityDescriptor(const QString &objectName, ObjectType type,
                                                        SecurityIdentifier trustee, int trusteeForm,
                                                        uint32_t accessMask, AccessMode mode, uint32_t inheritance)
{
    // Guards the index into kSids. This throws instead of returning a code, so the public calls
    // that take a trustee can throw too.
    if (int(trustee) < 0 || int(trustee) > 9)
        throw std::out_of_range("aTrustee not in range");
    // Only SIDs are handed over as trustees.
    Q_UNUSED(trusteeForm);

    const QString sid = QString::fromWCharArray(kSids[trustee]);
    // Checks the SID before the object is read. The caller gets InvalidParameter, while the code
    // of the lookup itself survives only in the error text.
    if (const uint32_t code = ZrAccessControl::lookupSid(sid, nullptr)) {
        setError(QStringLiteral("ConvertStringSidToSid"), int(code));
        return ZrWindowsError::InvalidParameter;
    }
    if (objectName.isEmpty()) {
        setError(QStringLiteral("AddAceToObjectsSecurityDescriptor"), ZrWindowsError::InvalidParameter);
        return ZrWindowsError::InvalidParameter;
    }

    ZrAccessControl::ZrAcl acl;
    if (const uint32_t code = ZrAccessControl::getAcl(objectName, ZrAccessControl::ObjectType(type), &acl)) {
        setError(QStringLiteral("GetNamedSecurityInfo"), int(code));
        return int(code);
    }
    // The casts carry plain numbers across, so AccessMode and ObjectType must keep the same values
    // as their ZrAccessControl counterparts.
    const ZrAccessControl::ZrExplicitAccess entry{sid, accessMask, ZrAccessControl::AccessMode(mode), inheritance};
    if (const uint32_t code = ZrAccessControl::setEntriesInAcl(entry, &acl)) {
        setError(QStringLiteral("SetEntriesInAcl"), int(code));
        return int(code);
    }
    if (const uint32_t code = ZrAccessControl::setAcl(objectName, acl)) {
        setError(QStringLiteral("SetNamedSecurityInfo"), int(code));
        return int(code);
    }
    return 0;
}

void ZrObjectSecurity::setError(const QString &step, int code)
{
    // A step that has no code of its own passes 0, and the system's last error is used in its
    // place.
    if (code == 0)
        code = int(ZrWindowsError::getLastError());
    m_lastError = QStringLiteral("%1 Error: %2").arg(step).arg(code);
}
