#pragma once

#include "ZrPlatformExport.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The emulated Windows registry, shaped after the Reg* functions: keys are opened into
// handles that carry an access mask, values are a type number and raw bytes, and every
// function returns a Windows error code (0 on success).
//
// Keys and value names compare without regard to case and keep the case they were created
// with. HKEY_LOCAL_MACHINE, HKEY_USERS and HKEY_CURRENT_CONFIG are machine-wide state (written
// by root only, code 5 otherwise); HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\SOFTWARE\Classes;
// HKEY_CURRENT_USER is per-user state. Each hive is one document of ZrStateStore, and each
// write is one transaction on it. Handles name a key by its path: a key deleted behind a
// handle answers 1018.
namespace ZrRegistryStore {

using Key = std::uintptr_t;

constexpr Key ClassesRoot = 0x80000000u;
constexpr Key CurrentUser = 0x80000001u;
constexpr Key LocalMachine = 0x80000002u;
constexpr Key Users = 0x80000003u;
constexpr Key CurrentConfig = 0x80000005u;

// Access rights of a key handle.
enum Access : uint32_t {
    QueryValue = 0x0001,
    SetValue = 0x0002,
    CreateSubKey = 0x0004,
    EnumerateSubKeys = 0x0008,
    Notify = 0x0010,
    CreateLink = 0x0020,
    Wow64_64Key = 0x0100, // registry views: accepted, no effect
    Wow64_32Key = 0x0200,
    Delete = 0x00010000,
    ReadControl = 0x00020000,
    WriteDac = 0x00040000,
    WriteOwner = 0x00080000,
    KeyRead = 0x00020019,
    KeyWrite = 0x00020006,
    KeyExecute = 0x00020019,
    KeyAllAccess = 0x000F003F,
};

enum ValueType : uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    DwordBigEndian = 5,
    Link = 6,
    MultiString = 7,
    ResourceList = 8,
    FullResourceDescriptor = 9,
    ResourceRequirementsList = 10,
    Qword = 11,
};

// Codes of the registry beyond those in ZrWindowsError.
constexpr uint32_t ErrorKeyDeleted = 1018;
constexpr uint32_t ErrorBadRegistryFile = 1009;

enum RestoreFlags : uint32_t { ForceRestore = 0x8 };

// The text of a predefined root ("HKEY_LOCAL_MACHINE"), empty for any other handle.
ZRPLATFORM_EXPORT QString rootName(Key root);

// Opens an existing key below parent (a predefined root or an open handle); an empty
// subKey opens parent's own key again. Components are separated by "\".
// 2 when the key does not exist; 5 when write access is asked for machine-wide state
// that the process may not write.
ZRPLATFORM_EXPORT uint32_t openKey(Key parent, const QString &subKey, uint32_t options, uint32_t access, Key *result);
// Opens the key, creating it and every missing key above it; *created (optional) tells
// whether the key was made. Creating needs CreateSubKey on parent.
ZRPLATFORM_EXPORT uint32_t createKey(Key parent, const QString &subKey, uint32_t access, Key *result,
                                     bool *created = nullptr);
// Closing a predefined root does nothing; 6 for an unknown handle.
ZRPLATFORM_EXPORT uint32_t closeKey(Key key);

// Needs QueryValue; 2 for a missing value. The empty name is the key's default value.
ZRPLATFORM_EXPORT uint32_t queryValue(Key key, const QString &name, uint32_t *type, QByteArray *data);
// Needs SetValue; replaces type and data of an existing value and keeps its name's case.
ZRPLATFORM_EXPORT uint32_t setValue(Key key, const QString &name, uint32_t type, const QByteArray &data);
ZRPLATFORM_EXPORT uint32_t deleteValue(Key key, const QString &name);

// Enumeration in order of creation; 259 past the last entry. Keys need EnumerateSubKeys,
// values QueryValue. The output pointers may be null.
ZRPLATFORM_EXPORT uint32_t enumKey(Key key, uint32_t index, QString *name);
ZRPLATFORM_EXPORT uint32_t enumValue(Key key, uint32_t index, QString *name, uint32_t *type, QByteArray *data);

// Deletes a key that has no subkeys (5 when it has some).
ZRPLATFORM_EXPORT uint32_t deleteKey(Key parent, const QString &subKey);
// Deletes a key with everything below it. An empty subKey deletes the values and subkeys of
// parent itself, which then needs SetValue; a named subKey needs no rights on parent.
ZRPLATFORM_EXPORT uint32_t deleteTree(Key parent, const QString &subKey);

// Saves the key with everything below it to a new file; 183 when the file exists. Needs the
// privilege "SeBackupPrivilege" enabled (ZrPrivileges), else 1314.
ZRPLATFORM_EXPORT uint32_t saveKey(Key key, const QString &file);
// Replaces the key's values and subkeys by those of a saved file; needs "SeRestorePrivilege",
// else 1314. 1009 when the file is not a saved key. Flags are accepted and change nothing.
ZRPLATFORM_EXPORT uint32_t restoreKey(Key key, const QString &file, uint32_t flags);

} // namespace ZrRegistryStore
