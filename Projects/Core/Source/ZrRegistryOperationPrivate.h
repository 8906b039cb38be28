/*
 * Defines what a platform class must provide so that ZrRegistryOperation can forward to it without
 * knowing the platform. The class has no fields: storing root, path, access and the open key is
 * left to the implementation. Calls without a path work on the path set last; calls with one go to
 * that path under the current root and do not change the stored path.
 */
#pragma once

#include "ZrIRegistry.h"

// The working half of a ZrRegistryOperation: one open key between calls.
class ZrRegistryOperationPrivate
{
public:
    using WinKeyRoot = ZrIRegistry::WinKeyRoot;
    using WinAccessType = ZrIRegistry::WinAccessType;
    using WinValueType = ZrIRegistry::WinValueType;
    using IRegValue = ZrIRegistry::IRegValue;

    ZrRegistryOperationPrivate() = default;
    // Two copies would hold the same open key, and the first to close it would leave the other
    // with a dead handle.
    ZrRegistryOperationPrivate(const ZrRegistryOperationPrivate &) = delete;
    ZrRegistryOperationPrivate &operator=(const ZrRegistryOperationPrivate &) = delete;
    // Cannot close the key itself: when it runs, the derived part is gone and end() is pure
    // virtual here. An implementation has to call end() in its own destructor.
    virtual ~ZrRegistryOperationPrivate() = default;

    // Closes the key held, if any.
    virtual void end() = 0;

    virtual bool setKeyRoot(WinKeyRoot root) = 0;
    virtual bool setAccessType(WinAccessType access) = 0;
    // Concerns the process's token, not the key held, so it can be called before a key is open.
    virtual bool setPrivileg(const wchar_t *name) = 0;
    virtual bool setPrivilegs(QList<const wchar_t *> names) = 0;
    // Takes root and path together, so the old path is not opened under the new root on the way.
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
    // False stands for a type that cannot be converted or an empty list, as well as for a key that
    // did not open or a store that refused the value.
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
    // Deletes the value named key; registry keys themselves are deleted by removePath.
    virtual bool removeKey(const QString &key) = 0;
    virtual bool removeKey(const QString &path, const QString &key) = 0;
    virtual bool removePath(const QString &path) = 0;
};
