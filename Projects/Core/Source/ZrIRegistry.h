#pragma once

#include "ZrCoreExport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

// Typed access to the registry: what every registry accessor offers. In these names "key" is
// a value name and "path" a key path relative to the root, its components separated by "\".
// Failures show only in the results; nothing throws.
class ZRCORE_EXPORT ZrIRegistry
{
public:
    // The predefined root keys, numbered as the system's root handles.
    enum WinKeyRoot : uint32_t {
        HKEY_NONE = 0,
        HKEY_CLASSES_ROOT = 0x80000000u,
        HKEY_CURRENT_USER = 0x80000001u,
        HKEY_LOCAL_MACHINE = 0x80000002u,
        HKEY_USERS = 0x80000003u,
        HKEY_CURRENT_CONFIG = 0x80000005u,
    };

    // An access mask, passed unchanged to the system when a key is opened; combine with |.
    enum WinAccessType : uint32_t {
        KEY_NO_ACCESS = 0,
        KEY_QUERY_VALUE = 0x0001,
        KEY_SET_VALUE = 0x0002,
        KEY_CREATE_SUB_KEY = 0x0004,
        KEY_ENUMERATE_SUB_KEYS = 0x0008,
        KEY_NOTIFY = 0x0010,
        KEY_CREATE_LINK = 0x0020,
        KEY_WOW64_64KEY = 0x0100,
        KEY_WOW64_32KEY = 0x0200,
        KEY_WRITE = 0x00020006,
        KEY_READ = 0x00020019,
        KEY_ALL_ACCESS = 0x000F003F,
    };

    enum WinValueType : uint32_t {
        REG_NONE = 0,
        REG_SZ = 1,
        REG_EXPAND_SZ = 2,
        REG_BINARY = 3,
        REG_DWORD = 4,
        REG_DWORD_BIG_ENDIAN = 5,
        REG_LINK = 6,
        REG_MULTI_SZ = 7,
        REG_RESOURCE_LIST = 8,
        REG_FULL_RESOURCE_DESCRIPTOR = 9,
        REG_RESOURCE_REQUIREMENTS_LIST = 10,
        REG_QWORD = 11,
    };

    // The result of a read; a failed read has empty path and key and an invalid value.
    struct IRegValue
    {
        QString path;
        QString key;
        QVariant value;
        WinValueType type = REG_NONE;
    };

    ZrIRegistry() = default;
    ZrIRegistry(const ZrIRegistry &) = default;
    ZrIRegistry(ZrIRegistry &&) = default;
    ZrIRegistry &operator=(const ZrIRegistry &) = default;
    ZrIRegistry &operator=(ZrIRegistry &&) = default;

    virtual bool setKeyRoot(WinKeyRoot root) = 0;
    virtual bool setAccessType(WinAccessType access) = 0;
    // Enable privileges of the process (not of a key); names as the system gives them.
    virtual bool setPrivileg(const wchar_t *name) = 0;
    virtual bool setPrivilegs(QList<const wchar_t *> names) = 0;
    virtual bool setPath(WinKeyRoot root, const QString &path) = 0;
    virtual bool setPath(const QString &path) = 0;
    virtual bool backup(const QString &file) = 0;
    virtual bool restore(const QString &file) = 0;
    virtual IRegValue read(const QString &key) = 0;
    virtual IRegValue read(const QString &path, const QString &key) = 0;
    virtual QString readString(const QString &key) = 0;
    virtual QString readString(const QString &path, const QString &key) = 0;
    virtual QStringList readStringExpanded(const QString &key) = 0;
    virtual QStringList readStringExpanded(const QString &path, const QString &key) = 0;
    virtual QStringList readStringMultiRow(const QString &key) = 0;
    virtual QStringList readStringMultiRow(const QString &path, const QString &key) = 0;
    virtual int readInt32(const QString &key) = 0;
    virtual int readInt32(const QString &path, const QString &key) = 0;
    virtual qint64 readInt64(const QString &key) = 0;
    virtual qint64 readInt64(const QString &path, const QString &key) = 0;
    virtual QByteArray readBinary(const QString &key) = 0;
    virtual QByteArray readBinary(const QString &path, const QString &key) = 0;
    virtual QString readDefault() = 0;
    virtual QString readDefault(const QString &path) = 0;
    virtual bool write(const QString &key, const QVariant &value, WinValueType type) = 0;
    virtual bool write(const QString &path, const QString &key, const QVariant &value, WinValueType type) = 0;
    virtual bool writeString(const QString &key, const QString &value) = 0;
    virtual bool writeString(const QString &path, const QString &key, const QString &value) = 0;
    virtual bool writeStringExpanded(const QString &key, const QStringList &value) = 0;
    virtual bool writeStringExpanded(const QString &path, const QString &key, const QStringList &value) = 0;
    virtual bool writeStringMultiRow(const QString &key, const QStringList &value) = 0;
    virtual bool writeStringMultiRow(const QString &path, const QString &key, const QStringList &value) = 0;
    virtual bool writeInt32(const QString &key, const int &value) = 0;
    virtual bool writeInt32(const QString &path, const QString &key, const int &value) = 0;
    virtual bool writeInt64(const QString &key, const qint64 &value) = 0;
    virtual bool writeInt64(const QString &path, const QString &key, const qint64 &value) = 0;
    virtual bool writeBinary(const QString &key, const QByteArray &value) = 0;
    virtual bool writeBinary(const QString &path, const QString &key, const QByteArray &value) = 0;
    virtual bool writeDefault(const QString &value) = 0;
    virtual bool writeDefault(const QString &path, const QString &value) = 0;
    // Deletes a value.
    virtual bool removeKey(const QString &key) = 0;
    virtual bool removeKey(const QString &path, const QString &key) = 0;
    // Deletes a key with everything below it.
    virtual bool removePath(const QString &path) = 0;

protected:
    // Not virtual: accessors are never deleted through the interface.
    ~ZrIRegistry() = default;
};

constexpr ZrIRegistry::WinAccessType operator|(ZrIRegistry::WinAccessType a, ZrIRegistry::WinAccessType b)
{
    return ZrIRegistry::WinAccessType(uint32_t(a) | uint32_t(b));
}
