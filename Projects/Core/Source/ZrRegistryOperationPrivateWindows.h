/*
 * Declares a registry accessor whose calls share one root, path, access mode and key handle. Reads
 * and writes come in pairs: the form with a path moves the object to that key, and the form
 * without one uses the key already held. Order therefore matters, since a call with a path decides
 * where later calls without one land. Two static functions convert between raw registry bytes and
 * QVariant and need no object.
 */
#pragma once

#include "ZrRegistryOperationPrivate.h"

#include <cstdint>

// The operation over the platform's registry: holds at most one open key, which every call
// that names a key replaces (creating the key where it is missing).
class ZrRegistryOperationPrivateWindows : public ZrRegistryOperationPrivate
{
public:
    ZrRegistryOperationPrivateWindows(WinKeyRoot root, const QString &path, WinAccessType access);
    // The override compiles only because the base destructor is virtual, so deleting through a
    // base pointer reaches this class, which alone can see m_currentKey.
    ~ZrRegistryOperationPrivateWindows() override;

    void end() override;

    bool setKeyRoot(WinKeyRoot root) override;
    bool setAccessType(WinAccessType access) override;
    bool setPrivileg(const wchar_t *name) override;
    // The list holds bare pointers, so the strings must stay alive for the whole call.
    bool setPrivilegs(QList<const wchar_t *> names) override;
    bool setPath(WinKeyRoot root, const QString &path) override;
    bool setPath(const QString &path) override;
    bool backup(const QString &file) override;
    bool restore(const QString &file) override;
    IRegValue read(const QString &key) override;
    // Changes the held key as well as reading: after read("A", "x"), a writeString("y", "1")
    // without a path goes to A.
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
    bool removeKey(const QString &key) override;
    bool removeKey(const QString &path, const QString &key) override;
    bool removePath(const QString &path) override;

    // Registry data of a type as a value, and back (false when the value cannot be written
    // as that type).
    static QVariant fromRegistryData(uint32_t type, const QByteArray &data);
    static bool toRegistryData(const QVariant &value, uint32_t type, QByteArray *data);

private:
    using Key = std::uintptr_t;

    // Replaces the key held by the one at path; true when a key is open.
    bool open(const QString &path);
    IRegValue readValue(const QString &path, const QString &key);
    // Takes no path, unlike readValue, so the key to write to must be open before this is called.
    bool writeValue(const QString &key, const QVariant &value, uint32_t type);
    // Static, so it cannot touch the held key: root and access have to be passed in, and the
    // caller must store the returned handle.
    static Key openOrCreateKey(WinKeyRoot root, const QString &path, uint32_t access);
    static Key createKeyPath(WinKeyRoot root, const QString &path);
    // Const, so it leaves m_currentKey and m_path as they were.
    bool deleteKeyTree(const QString &path) const;

    // Zero stands for no key. The handle is a plain number that nothing closes on its own, so it
    // must be closed before it is overwritten or it leaks.
    Key m_currentKey = 0;
    // Has no initialiser here, like m_access, so the constructor must set both before anything
    // reads them.
    WinKeyRoot m_root;
    QString m_path;
    WinAccessType m_access;
};
