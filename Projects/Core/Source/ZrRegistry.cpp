/*
 * Reads, writes, removes, backs up and restores registry data by handing each such request to a
 * ZrRegistryOperation obtained through begin. The object itself holds just a root, a path and an
 * access mode. Short overloads fill in what the caller leaves out from these members, while
 * overloads that take a root and an access mode work from their arguments alone. Typed reads go
 * through read and convert the QVariant it returns; typed writes go through write with a fixed
 * registry type.
 */
#include "ZrRegistry.h"

#include "ZrLogger.h"
#include "ZrRegistryOperation.h"

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

// In the order in which names are tested.
const ZrIRegistry::WinKeyRoot kRoots[] = {
    ZrIRegistry::HKEY_CLASSES_ROOT, ZrIRegistry::HKEY_CURRENT_USER, ZrIRegistry::HKEY_LOCAL_MACHINE,
    ZrIRegistry::HKEY_USERS,        ZrIRegistry::HKEY_CURRENT_CONFIG,
};

} // namespace

// Starts at the current user's root with an empty path. The access mode is KEY_READ, so calls that
// rely on the stored mode ask for read access until setAccessType changes it.
ZrRegistry::ZrRegistry()
    : ZrRegistry(HKEY_CURRENT_USER, QString(), KEY_READ)
{
}

ZrRegistry::ZrRegistry(WinKeyRoot root, const QString &path, WinAccessType access)
    : m_root(root)
    , m_path(path)
    , m_access(access)
{
}

ZrRegistry::~ZrRegistry() = default;

// Uses the members as they are at this moment, so a setter affects the calls that follow it.
std::shared_ptr<ZrRegistryOperation> ZrRegistry::begin() const
{
    return ZrRegistryOperation::create(m_root, m_path, m_access);
}

std::shared_ptr<ZrRegistryOperation> ZrRegistry::begin(WinKeyRoot root, const QString &path, WinAccessType access)
{
    return ZrRegistryOperation::create(root, path, access);
}

// Compares prefixes with regard to case. No root name is the beginning of another, so the order of
// kRoots does not change the result. A root added to kRoots also needs its case in
// keyRootToString: the empty string returned otherwise is a prefix of every path.
ZrIRegistry::WinKeyRoot ZrRegistry::getKeyRoot(const QString &path)
{
    for (const WinKeyRoot root : kRoots) {
        if (path.startsWith(keyRootToString(root)))
            return root;
    }
    return HKEY_NONE;
}

// Splits a full path and shortens the caller's string in place: "HKEY_CURRENT_USER\Software\App"
// returns HKEY_CURRENT_USER and leaves "Software\App".
ZrIRegistry::WinKeyRoot ZrRegistry::extractKeyRoot(QString &path)
{
    const WinKeyRoot root = getKeyRoot(path);
    if (root != HKEY_NONE)
        path.remove(0, keyRootToString(root).size());
    // Runs even when no root was found, so "\Software" becomes "Software" with HKEY_NONE. One
    // backslash is removed, not a whole run.
    if (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    return root;
}

QString ZrRegistry::keyRootToString(WinKeyRoot root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    default:
        // HKEY_NONE and other values without a case have no name.
        return QString();
    }
}

// Like the other setters of root, path and access, this only stores the value and returns true.
// Nothing is opened or checked, so true does not say that the key exists or can be reached.
bool ZrRegistry::setKeyRoot(WinKeyRoot root)
{
    m_root = root;
    return true;
}

bool ZrRegistry::setAccessType(WinAccessType access)
{
    m_access = access;
    return true;
}

// Replaces both halves of the location; the overload below keeps the root and changes the path
// alone.
bool ZrRegistry::setPath(WinKeyRoot root, const QString &path)
{
    m_root = root;
    m_path = path;
    return true;
}

bool ZrRegistry::setPath(const QString &path)
{
    m_path = path;
    return true;
}

// The request goes to an operation built from the stored root, path and access mode.
bool ZrRegistry::setPrivileg(const wchar_t *name)
{
    return begin()->setPrivileg(name);
}

bool ZrRegistry::setPrivilegs(QList<const wchar_t *> names)
{
    return begin()->setPrivilegs(names);
}

// Only the file comes from the caller; what is saved is the stored location. In the longer
// overload the root comes before the path, unlike in read and write, where it follows the names
// and values.
bool ZrRegistry::backup(const QString &file)
{
    return backup(m_root, m_path, file, m_access);
}

bool ZrRegistry::restore(const QString &file)
{
    return restore(m_root, m_path, file, m_access);
}

// Read calls that name no path pass through here and on to the overload below, so a change there
// reaches both forms.
ZrIRegistry::IRegValue ZrRegistry::read(const QString &key)
{
    return read(m_path, key);
}

// The given path stands in for the stored one during this call, and m_path stays as it was. Root
// and access mode still come from the object.
ZrIRegistry::IRegValue ZrRegistry::read(const QString &path, const QString &key)
{
    return begin(m_root, path, m_access)->read(key);
}

// A value that QVariant cannot convert gives an empty string, which looks the same as stored empty
// text. Callers that must tell them apart should use read and inspect the whole IRegValue.
QString ZrRegistry::readString(const QString &key)
{
    return read(key).value.toString();
}

QString ZrRegistry::readString(const QString &path, const QString &key)
{
    return read(path, key).value.toString();
}

// QVariant turns a single string into a list of one entry, so the result is a list even when the
// value holds plain text.
QStringList ZrRegistry::readStringExpanded(const QString &key)
{
    return read(key).value.toStringList();
}

QStringList ZrRegistry::readStringExpanded(const QString &path, const QString &key)
{
    return read(path, key).value.toStringList();
}

// Converts just as readStringExpanded does; the registry type of the value is not checked in
// either.
QStringList ZrRegistry::readStringMultiRow(const QString &key)
{
    return read(key).value.toStringList();
}

QStringList ZrRegistry::readStringMultiRow(const QString &path, const QString &key)
{
    return read(path, key).value.toStringList();
}

// 0 is also what an unconvertible value gives, so 0 alone does not prove that a number was stored.
int ZrRegistry::readInt32(const QString &key)
{
    return read(key).value.toInt();
}

int ZrRegistry::readInt32(const QString &path, const QString &key)
{
    return read(path, key).value.toInt();
}

// Uses the 64-bit conversion; going through toInt would lose the upper half of large values.
qint64 ZrRegistry::readInt64(const QString &key)
{
    return read(key).value.toLongLong();
}

qint64 ZrRegistry::readInt64(const QString &path, const QString &key)
{
    return read(path, key).value.toLongLong();
}

QByteArray ZrRegistry::readBinary(const QString &key)
{
    return read(key).value.toByteArray();
}

QByteArray ZrRegistry::readBinary(const QString &path, const QString &key)
{
    return read(path, key).value.toByteArray();
}

// The Windows registry addresses a key's default value by an empty name, so an empty string is
// passed as the key.
QString ZrRegistry::readDefault()
{
    return read(m_path, QString()).value.toString();
}

QString ZrRegistry::readDefault(const QString &path)
{
    return read(path, QString()).value.toString();
}

bool ZrRegistry::write(const QString &key, const QVariant &value, WinValueType type)
{
    return write(m_path, key, value, type);
}

// Writes that use the stored root and access mode end up here, typed ones included, so this is
// where they are logged: once before the attempt and again as a warning if it fails. The result of
// the operation is returned unchanged.
bool ZrRegistry::write(const QString &path, const QString &key, const QVariant &value, WinValueType type)
{
    ZR_LOG(s_logger, ZrLogger::Info, "ZrRegistry::write",
           QStringLiteral("write to registry: path=\"%1\", key=\"%2\", value=\"%3\", type=\"%4\""), path, key,
           value.toString(), uint32_t(type));
    const bool written = begin(m_root, path, m_access)->write(key, value, type);
    if (!written) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrRegistry::write",
               QStringLiteral("write to registry failed: path=\"%1\", key=\"%2\", value=\"%3\", type=\"%4\""), path,
               key, value.toString(), uint32_t(type));
    }
    return written;
}

// This and the typed writers below differ only in the registry type they pass; it has to suit the
// QVariant built from the argument, because write checks neither.
bool ZrRegistry::writeString(const QString &key, const QString &value)
{
    return write(key, value, REG_SZ);
}

bool ZrRegistry::writeString(const QString &path, const QString &key, const QString &value)
{
    return write(path, key, value, REG_SZ);
}

// The list is handed on whole; joining it into registry data is left to the operation.
bool ZrRegistry::writeStringExpanded(const QString &key, const QStringList &value)
{
    return write(key, value, REG_EXPAND_SZ);
}

bool ZrRegistry::writeStringExpanded(const QString &path, const QString &key, const QStringList &value)
{
    return write(path, key, value, REG_EXPAND_SZ);
}

bool ZrRegistry::writeStringMultiRow(const QString &key, const QStringList &value)
{
    return write(key, value, REG_MULTI_SZ);
}

bool ZrRegistry::writeStringMultiRow(const QString &path, const QString &key, const QStringList &value)
{
    return write(path, key, value, REG_MULTI_SZ);
}

bool ZrRegistry::writeInt32(const QString &key, const int &value)
{
    return write(key, value, REG_DWORD);
}

bool ZrRegistry::writeInt32(const QString &path, const QString &key, const int &value)
{
    return write(path, key, value, REG_DWORD);
}

bool ZrRegistry::writeInt64(const QString &key, const qint64 &value)
{
    // The cast selects QVariant's constructor for 64-bit signed integers, matching REG_QWORD.
    return write(key, qlonglong(value), REG_QWORD);
}

bool ZrRegistry::writeInt64(const QString &path, const QString &key, const qint64 &value)
{
    return write(path, key, qlonglong(value), REG_QWORD);
}

bool ZrRegistry::writeBinary(const QString &key, const QByteArray &value)
{
    return write(key, value, REG_BINARY);
}

bool ZrRegistry::writeBinary(const QString &path, const QString &key, const QByteArray &value)
{
    return write(path, key, value, REG_BINARY);
}

// With three arguments this reaches the write that adds the stored path, so the empty string is
// the name of the value, not a path.
bool ZrRegistry::writeDefault(const QString &value)
{
    return write(QString(), value, REG_SZ);
}

bool ZrRegistry::writeDefault(const QString &path, const QString &value)
{
    return write(path, QString(), value, REG_SZ);
}

// Looks for the key under the stored path.
bool ZrRegistry::removeKey(const QString &key)
{
    return begin()->removeKey(key);
}

bool ZrRegistry::removeKey(const QString &path, const QString &key)
{
    return begin(m_root, path, m_access)->removeKey(path, key);
}

// The stored path is left alone even if it is the one removed, so later short calls still point to
// it.
bool ZrRegistry::removePath(const QString &path)
{
    return begin(m_root, path, m_access)->removePath(path);
}

// Root, path and access mode all come from the caller; the stored ones are neither read nor
// changed, here and in the overloads below.
bool ZrRegistry::backup(WinKeyRoot root, const QString &path, const QString &file, WinAccessType access)
{
    return begin(root, path, access)->backup(file);
}

bool ZrRegistry::restore(WinKeyRoot root, const QString &path, const QString &file, WinAccessType access)
{
    return begin(root, path, access)->restore(file);
}

// The typed reads below with a root and an access mode share this function, as the short ones
// share the read on the stored root.
ZrIRegistry::IRegValue ZrRegistry::read(const QString &path, const QString &key, WinKeyRoot root,
                                        WinAccessType access)
{
    return begin(root, path, access)->read(path, key);
}

// Converts like the short form, so the same fallbacks apply: an empty string here, and 0 for the
// numeric readers.
QString ZrRegistry::readString(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access)
{
    return read(path, key, root, access).value.toString();
}

QStringList ZrRegistry::readStringExpanded(const QString &path, const QString &key, WinKeyRoot root,
                                           WinAccessType access)
{
    return read(path, key, root, access).value.toStringList();
}

QStringList ZrRegistry::readStringMultiRow(const QString &path, const QString &key, WinKeyRoot root,
                                           WinAccessType access)
{
    return read(path, key, root, access).value.toStringList();
}

int ZrRegistry::readInt32(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access)
{
    return read(path, key, root, access).value.toInt();
}

qint64 ZrRegistry::readInt64(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access)
{
    return read(path, key, root, access).value.toLongLong();
}

QByteArray ZrRegistry::readBinary(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access)
{
    return read(path, key, root, access).value.toByteArray();
}

// The empty string takes the place of the key name, so the arguments are path, root and access
// mode with no name between them.
QString ZrRegistry::readDefault(const QString &path, WinKeyRoot root, WinAccessType access)
{
    return read(path, QString(), root, access).value.toString();
}

// Unlike the write on the stored root, this one adds no log lines, so a failure shows only in the
// returned value. The typed writers below pass that value straight on.
bool ZrRegistry::write(const QString &path, const QString &key, const QVariant &value, WinValueType type,
                       WinKeyRoot root, WinAccessType access)
{
    return begin(root, path, access)->write(key, value, type);
}

bool ZrRegistry::writeString(const QString &path, const QString &key, const QString &value, WinKeyRoot root,
                             WinAccessType access)
{
    return write(path, key, value, REG_SZ, root, access);
}

bool ZrRegistry::writeStringExpanded(const QString &path, const QString &key, const QStringList &value,
                                     WinKeyRoot root, WinAccessType access)
{
    return write(path, key, value, REG_EXPAND_SZ, root, access);
}

bool ZrRegistry::writeStringMultiRow(const QString &path, const QString &key, const QStringList &value,
                                     WinKeyRoot root, WinAccessType access)
{
    return write(path, key, value, REG_MULTI_SZ, root, access);
}

bool ZrRegistry::writeInt32(const QString &path, const QString &key, int value, WinKeyRoot root,
                            WinAccessType access)
{
    return write(path, key, value, REG_DWORD, root, access);
}

bool ZrRegistry::writeInt64(const QString &path, const QString &key, qint64 value, WinKeyRoot root,
                            WinAccessType access)
{
    return write(path, key, qlonglong(value), REG_QWORD, root, access);
}

bool ZrRegistry::writeBinary(const QString &path, const QString &key, const QByteArray &value, WinKeyRoot root,
                             WinAccessType access)
{
    return write(path, key, value, REG_BINARY, root, access);
}

// Writes the default value as REG_SZ, whatever type it had before.
bool ZrRegistry::writeDefault(const QString &path, const QString &value, WinKeyRoot root, WinAccessType access)
{
    return write(path, QString(), value, REG_SZ, root, access);
}

bool ZrRegistry::removeKey(const QString &path, const QString &key, WinKeyRoot root, WinAccessType access)
{
    return begin(root, path, access)->removeKey(key);
}

// Takes the root first, as begin, backup and restore do, whereas removeKey above takes it after
// the names.
bool ZrRegistry::removePath(WinKeyRoot root, const QString &path, WinAccessType access)
{
    return begin(root, path, access)->removePath(path);
}
