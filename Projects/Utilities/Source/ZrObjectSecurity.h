#pragma once

#include "ZrUtilitiesExport.h"

#include <QFlags>
#include <QString>

#include <cstdint>

// Edits the access-control list of one file, folder or share for well-known trustees. Every
// operation reads the list afresh, changes it and writes it back in one write; failures leave
// "<step> Error: <code>" in getLastError.
class ZRUTILITIES_EXPORT ZrObjectSecurity
{
public:
    enum SecurityIdentifier {
        NullSid = 0,
        Everyone = 1,
        Batch = 2,
        Service = 3,
        TerminalServerUser = 4,
        LocalSystem = 5,
        Administrators = 6,
        Users = 7,
        Guests = 8,
        System = 9,
    };

    enum AccessRight {
        Read = 0x1,
        Write = 0x2,
        Execute = 0x4,
        All = 0x8,
        Delete = 0x10,
    };
    Q_DECLARE_FLAGS(AccessRights, AccessRight)

    enum InheriteRule {
        ObjectInherit = 0x1,
        ContainerInherit = 0x2,
        NoPropagateInherit = 0x4,
        InheritOnly = 0x8,
    };
    Q_DECLARE_FLAGS(InheriteRules, InheriteRule)

    enum ObjectType {
        FileObject = 1,
        Share = 5,
    };

    ZrObjectSecurity(const QString &objectName, ObjectType type);
    ZrObjectSecurity(const ZrObjectSecurity &other);
    ZrObjectSecurity(ZrObjectSecurity &&other) noexcept;
    ZrObjectSecurity &operator=(const ZrObjectSecurity &other);
    ZrObjectSecurity &operator=(ZrObjectSecurity &&other) noexcept;
    ~ZrObjectSecurity();

    // Grants the rights on top of what the trustee has.
    bool addAccess(SecurityIdentifier trustee, QFlags<AccessRight> rights, QFlags<InheriteRule> inheritance);
    // Takes the rights away from the trustee.
    bool denyAccess(SecurityIdentifier trustee, QFlags<AccessRight> rights, QFlags<InheriteRule> inheritance);
    // Makes the rights the trustee's only ones.
    bool overwriteAccess(SecurityIdentifier trustee, QFlags<AccessRight> rights, QFlags<InheriteRule> inheritance);
    bool removeAllAceForSID(SecurityIdentifier trustee);
    // Leaves an empty list: nobody but the owner (and root) has access. Returns true when the
    // list could NOT be written, false otherwise (also when it could not be read).
    bool deleteAllAce();

    const QString &getLastError() const;

private:
    enum AccessMode {
        Grant = 1,
        Set = 2,
        Deny = 3,
        Revoke = 4,
    };

    bool setAccessRight(SecurityIdentifier trustee, QFlags<AccessRight> rights, AccessMode mode,
                        QFlags<InheriteRule> inheritance);
    static uint32_t getAccessRights(uint32_t rights);
    int AddAceToObjectsSecurityDescriptor(const QString &objectName, ObjectType type, SecurityIdentifier trustee,
                                          int trusteeForm, uint32_t accessMask, AccessMode mode,
                                          uint32_t inheritance);
    void setError(const QString &step, int code);

    QString m_lastError;
    int32_t m_trusteeForm = 0;
    ObjectType m_objectType;
    QString m_objectName;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZrObjectSecurity::AccessRights)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZrObjectSecurity::InheriteRules)
