/*
 * Declares a registry accessor that stores settings and no open key. Reading, writing, deleting,
 * backup and restore come in two forms: members, which work from the stored settings, and statics,
 * which are told root, path and access in each call. The setters decide what the next member call
 * works on. For a run of calls on one key, begin() hands out a ZrRegistryOperation, which holds
 * its key from call to call.
 */
#pragma once

#include "ZrCoreExport.h"
#include "ZrIRegistry.h"

#include <memory>

// A forward declaration is enough for the shared_ptr results below; code that calls into the
// object begin() returns must include ZrRegistryOperation.h itself.
class ZrRegistryOperation;

// Names a root, a key path and an access type; opens nothing itself. Every operation runs
// on a new ZrRegistryOperation and closes its key before returning. The static forms take
// root, path and access as arguments.
//
// Only the member writes log (INFO before, WARN on failure).
class ZRCORE_EXPORT ZrRegistry : public ZrIRegistry
{
public:
    // HKEY_CURRENT_USER, an empty path, KEY_READ.
    ZrRegistry();
    ZrRegistry(WinKeyRoot root, const QString &path, WinAccessType access);
    // A copy takes over the three settings and nothing else. With no key held there is no handle
    // that two objects could both close, so copying is allowed here while ZrRegistryOperation
    // deletes it.
    ZrRegistry(const ZrRegistry &other) = default;
    ZrRegistry &operator=(const ZrRegistry &other) = default;
    virtual ~ZrRegistry();

    WinKeyRoot keyRoot() const { return m_root; }
    WinAccessType accessType() const { return m_access; }
    QString currentPath() const { return m_path; }

    // The key of the returned operation is closed by end() or, at the latest, when the last
    // shared_ptr to the operation goes.
    std::shared_ptr<ZrRegistryOperation> begin() const;
    static std::shared_ptr<ZrRegistryOperation> begin(WinKeyRoot root, const QString &path, WinAccessType access);

    // Root names as "HKEY_LOCAL_MACHINE", compared with case.
    // Removes a leading root name and the one "\" behind it; 0 when the text starts with none.
    static WinKeyRoot extractKeyRoot(QString &path);
    // Takes the text by const reference, so the root name stays in it. extractKeyRoot instead
    // changes the caller's string: "HKEY_LOCAL_MACHINE\Software\App" becomes "Software\App".
    static WinKeyRoot getKeyRoot(const QString &path);
    // "" for anything but the five roots.
    static QString keyRootToString(WinKeyRoot root);

    // Only store the members; they cannot fail.
    bool setKeyRoot(WinKeyRoot root) override;
    // True here does not show that the key can be opened with these rights; the same call on a
    // ZrRegistryOperation reopens the key and does show it.
    bool setAccessType(WinAccessType access) override;
    bool setPath(WinKeyRoot root, const QString &path) override;
    bool setPath(const QString &path) override;

    // Process-wide: enable privileges in the process's token.
    bool setPrivileg(const wchar_t *name) override;
    // The token belongs to the whole process, so a privilege enabled here outlives this object and
    // also counts for other registry work in the process.
    bool setPrivilegs(QList<const wchar_t *> names) override;

    bool backup(const QString &file) override;
    bool restore(const QString &file) override;
    // In these methods path names a registry key and key names a value inside it.
    IRegValue read(const QString &key) override;
    IRegValue read(const QString &path, const QString &key) override;
    QString readString(const QString &key) override;
    QString readString(const QString &path, const QString &key) override;
    // The stored text is split at ";" into entries; environment variables such as %PATH% stay as
    // written.
    QStringList readStringExpanded(const QString &key) override;
    QStringList readStringExpanded(const QString &path, const QString &key) override;
    QStringList readStringMultiRow(const QString &key) override;
    QStringList readStringMultiRow(const QString &path, const QString &key) override;
    // A missing or unreadable value also gives 0; read() returns the stored type as well and so
    // tells more.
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
    // An empty list is refused with false, here and in the multi-row form.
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
    // Deletes one value; the registry key that contains it stays.
    bool removeKey(const QString &key) override;
    bool removeKey(const QString &path, const QString &key) override;
    bool removePath(const QString &path) override;

    static bool backup(WinKeyRoot root, const QString &path, const QString &file, WinAccessType access);
    static bool restore(WinKeyRoot root, const QString &path, const QString &file, WinAccessType access);
    // Root and access come last here, while the static begin, backup, restore and removePath take
    // the root first. The two extra arguments also keep these overloads apart from the members,
    // since a static and a non-static member may not share one parameter list.
    static IRegValue read(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access);
    static QString readString(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access);
    static QStringList readStringExpanded(const QString &path, const QString &key, WinKeyRoot root,
                                          WinAccessType access);
    static QStringList readStringMultiRow(const QString &path, const QString &key, WinKeyRoot root,
                                          WinAccessType access);
    static int readInt32(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access);
    static qint64 readInt64(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access);
    static QByteArray readBinary(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access);
    static QString readDefault(const QString &path, WinKeyRoot root, WinAccessType access);
    static bool write(const QString &path, const QString &key, const QVariant &value, WinValueType type,
                      WinKeyRoot root, WinAccessType access);
    static bool writeString(const QString &path, const QString &key, const QString &value, WinKeyRoot root,
                            WinAccessType access);
    static bool writeStringExpanded(const QString &path, const QString &key, const QStringList &value,
                                    WinKeyRoot root, WinAccessType access);
    static bool writeStringMultiRow(const QString &path, const QString &key, const QStringList &value,
                                    WinKeyRoot root, WinAccessType access);
    static bool writeInt32(const QString &path, const QString &key, int value, WinKeyRoot root,
                           WinAccessType access);
    static bool writeInt64(const QString &path, const QString &key, qint64 value, WinKeyRoot root,
                           WinAccessType access);
    static bool writeBinary(const QString &path, const QString &key, const QByteArray &value, WinKeyRoot root,
                            WinAccessType access);
    static bool writeDefault(const QString &path, const QString &value, WinKeyRoot root, WinAccessType access);
    static bool removeKey(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access);
    static bool removePath(WinKeyRoot root, const QString &path, WinAccessType access);

private:
    // Root, path and access together describe the key to work on; the path counts from this root.
    WinKeyRoot m_root;
    QString m_path;
    WinAccessType m_access;
};
