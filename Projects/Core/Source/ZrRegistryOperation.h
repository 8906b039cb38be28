#pragma once

#include "ZrCoreExport.h"
#include "ZrIRegistry.h"

#include <memory>

class ZrRegistryOperationPrivate;

// A registry accessor that keeps one key open between calls: every call that names a key
// opens it (creating it and the keys above it where missing) and holds it until the next
// such call, end() or destruction. Not for use from two threads at once.
class ZRCORE_EXPORT ZrRegistryOperation : public ZrIRegistry
{
public:
    ZrRegistryOperation();
    ZrRegistryOperation(WinKeyRoot root, const QString &path, WinAccessType access);
    // Two operations must not share one open key.
    ZrRegistryOperation(const ZrRegistryOperation &) = delete;
    ZrRegistryOperation &operator=(const ZrRegistryOperation &) = delete;
    virtual ~ZrRegistryOperation();

    static std::shared_ptr<ZrRegistryOperation> create(WinKeyRoot root, const QString &path, WinAccessType access);

    bool setKeyRoot(WinKeyRoot root) override;
    bool setAccessType(WinAccessType access) override;
    bool setPrivileg(const wchar_t *name) override;
    bool setPrivilegs(QList<const wchar_t *> names) override;
    bool setPath(WinKeyRoot root, const QString &path) override;
    bool setPath(const QString &path) override;
    bool backup(const QString &file) override;
    bool restore(const QString &file) override;
    IRegValue read(const QString &key) override;
    IRegValue read(const QString &path, const QString &key) override;
    QString readString(const QString &key) override;
    QString readString(const QString &path, const QString &key) override;
    QStringList readStringExpanded(const QString &key) override;
    QStringList readStringExpanded(const QString &path, const QString &key) override;
    QStringList readStringMultiRow(const QString &key) override;
    QStringList readStringMultiRow(const QString &path, const QString &key) override;
    int readInt32(const QString &key) override;
    int readInt32(const QString &path, const QString &key) override;
    qint64 readInt64(const QString &key) override;
    qint64 readInt64(const QString &path, const QString &key) override;
    QByteArray readBinary(const QString &key) override;
    QByteArray readBinary(const QString &path, const QString &key) override;
    QString readDefault() override;
    QString readDefault(const QString &path) override;
    bool write(const QString &key, const QVariant &value, WinValueType type) override;
    bool write(const QString &path, const QString &key, const QVariant &value, WinValueType type) override;
    bool writeString(const QString &key, const QString &value) override;
    bool writeString(const QString &path, const QString &key, const QString &value) override;
    bool writeStringExpanded(const QString &key, const QStringList &value) override;
    bool writeStringExpanded(const QString &path, const QString &key, const QStringList &value) override;
    bool writeStringMultiRow(const QString &key, const QStringList &value) override;
    bool writeStringMultiRow(const QString &path, const QString &key, const QStringList &value) override;
    bool writeInt32(const QString &key, const int &value) override;
    bool writeInt32(const QString &path, const QString &key, const int &value) override;
    bool writeInt64(const QString &key, const qint64 &value) override;
    bool writeInt64(const QString &path, const QString &key, const qint64 &value) override;
    bool writeBinary(const QString &key, const QByteArray &value) override;
    bool writeBinary(const QString &path, const QString &key, const QByteArray &value) override;
    bool writeDefault(const QString &value) override;
    bool writeDefault(const QString &path, const QString &value) override;
    // With an empty path the key already held is used; false when none is held.
    bool removeKey(const QString &key) override;
    bool removeKey(const QString &path, const QString &key) override;
    // Leaves the key held alone; a path ending in "\" deletes what is below its parent.
    bool removePath(const QString &path) override;

    // Closes the key held; the operation stays usable.
    virtual void end();

    ZrRegistryOperationPrivate *d_func();
    const ZrRegistryOperationPrivate *d_func() const;

private:
    std::unique_ptr<ZrRegistryOperationPrivate> d_ptr;
};
