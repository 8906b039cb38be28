/*
 * Reads, writes and deletes registry values through ZrRegistryStore, holding at most one open key
 * in m_currentKey, where 0 means none. A read or write first calls open(), which closes the old
 * key and opens or creates the wanted one; then readValue or writeValue works on m_currentKey.
 * fromRegistryData and toRegistryData convert between stored bytes and QVariant and have to stay
 * each other's mirror. The store reports success as 0. Because the calls share m_currentKey, their
 * order matters to removeKey with an empty path.
 */
#include "ZrRegistryOperationPrivateWindows.h"

#include "ZrPrivileges.h"
#include "ZrRegistryStore.h"

#include <QtEndian>

namespace {

// openOrCreateKey asks this before it calls the store, so a number cast to WinKeyRoot that is none
// of these five ends as a failed open.
bool isKnownRoot(ZrIRegistry::WinKeyRoot root)
{
    switch (root) {
    case ZrIRegistry::HKEY_CLASSES_ROOT:
    case ZrIRegistry::HKEY_CURRENT_USER:
    case ZrIRegistry::HKEY_LOCAL_MACHINE:
    case ZrIRegistry::HKEY_USERS:
    case ZrIRegistry::HKEY_CURRENT_CONFIG:
        return true;
    default:
        return false;
    }
}

// Strings are stored as the system stores them: UTF-16 little-endian code units.
void appendUtf16(QByteArray &data, const QString &text)
{
    // Each QChar is one code unit, so a character beyond U+FFFF takes two turns and four bytes.
    // The byte order does not depend on the host: U+20AC gives the bytes AC 20.
    for (const QChar c : text) {
        char unit[2];
        qToLittleEndian<quint16>(c.unicode(), unit);
        data.append(unit, 2);
    }
}

// A NUL is a whole code unit, hence two bytes; a single one would put everything after it out of
// step.
void appendNul(QByteArray &data)
{
    data.append(2, '\0');
}

// An odd last byte is left out by the division: 5 bytes give 2 units.
QVector<quint16> utf16Units(const QByteArray &data)
{
    QVector<quint16> units(data.size() / 2);
    for (int i = 0; i < units.size(); ++i)
        units[i] = qFromLittleEndian<quint16>(data.constData() + 2 * i);
    return units;
}

// The explicit count keeps fromUtf16 from searching for a NUL, which the data may lack.
QString textOf(const quint16 *units, int count)
{
    return QString::fromUtf16(units, count);
}

// The text up to the first NUL or the end of the data.
QString firstString(const QByteArray &data)
{
    const QVector<quint16> units = utf16Units(data);
    // indexOf gives -1 when no NUL is stored, and then all units are the text.
    const int end = units.indexOf(0);
    return textOf(units.constData(), end < 0 ? units.size() : end);
}

// Every piece ended by a NUL is an entry, except the empty piece the list terminator ends;
// a piece that no NUL ends is dropped.
QStringList multiStrings(const QByteArray &data)
{
    const QVector<quint16> units = utf16Units(data);
    QStringList result;
    int start = 0;
    // start marks the first unit of the current piece. The units a NUL b NUL NUL give the pieces
    // "a", "b" and "", and the check after the loop removes the last one.
    for (int i = 0; i < units.size(); ++i) {
        if (units[i] == 0) {
            result.append(textOf(units.constData() + start, i - start));
            start = i + 1;
        }
    }
    // A final unit of 0 means the loop appended at least one piece, so result.last() is valid
    // here. One empty piece goes at most: two NULs alone read back as a list with one empty entry.
    if (!units.isEmpty() && units.last() == 0 && result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace

// An invalid QVariant stands for a type not handled here or for a number with too few bytes; the
// typed reads turn it into 0 or empty text.
QVariant ZrRegistryOperationPrivateWindows::fromRegistryData(uint32_t type, const QByteArray &data)
{
    switch (type) {
    case ZrIRegistry::REG_SZ:
        return firstString(data);
    case ZrIRegistry::REG_EXPAND_SZ:
        // "C:\a;%B%" gives two entries, the second still "%B%". An empty text gives one empty
        // entry, not an empty list.
        return firstString(data).split(QLatin1Char(';'));
    case ZrIRegistry::REG_BINARY:
        return data;
    // Signed and little-endian: the bytes 2C 01 00 00 give 300 and FF FF FF FF give -1. Bytes past
    // the fourth are ignored.
    case ZrIRegistry::REG_DWORD:
        // Shorter data than the type's size reads as no value.
        return data.size() >= 4 ? QVariant(qFromLittleEndian<qint32>(data.constData())) : QVariant();
    case ZrIRegistry::REG_QWORD:
        return data.size() >= 8 ? QVariant(qlonglong(qFromLittleEndian<qint64>(data.constData()))) : QVariant();
    case ZrIRegistry::REG_MULTI_SZ:
        return multiStrings(data);
    default:
        return QVariant();
    }
}

// Clears data first, so after a false return it holds nothing from an earlier use.
bool ZrRegistryOperationPrivateWindows::toRegistryData(const QVariant &value, uint32_t type, QByteArray *data)
{
    data->clear();
    switch (type) {
    case ZrIRegistry::REG_SZ:
        appendUtf16(*data, value.toString());
        appendNul(*data);
        return true;
    case ZrIRegistry::REG_EXPAND_SZ: {
        const QStringList items = value.toStringList();
        // Joined, an empty list would look the same as a list with one empty entry, so it is
        // refused.
        if (items.isEmpty())
            return false;
        // The list "a", "b" becomes "a;b" and a NUL, 8 bytes. An entry that itself contains ";"
        // reads back as several.
        appendUtf16(*data, items.join(QLatin1Char(';')));
        appendNul(*data);
        return true;
    }
    case ZrIRegistry::REG_BINARY:
        *data = value.toByteArray();
        return true;
    case ZrIRegistry::REG_DWORD:
        data->resize(4);
        // toInt gives 0 for a value that does not convert, and that 0 is stored like any other.
        qToLittleEndian<qint32>(value.toInt(), data->data());
        return true;
    case ZrIRegistry::REG_QWORD:
        data->resize(8);
        qToLittleEndian<qint64>(value.toLongLong(), data->data());
        return true;
    case ZrIRegistry::REG_MULTI_SZ: {
        const QStringList items = value.toStringList();
        if (items.isEmpty())
            return false;
        // The list "a", "b" becomes a NUL b NUL NUL, 10 bytes; the NUL added after the loop is the
        // terminator that multiStrings takes off again.
        for (const QString &item : items) {
            appendUtf16(*data, item);
            appendNul(*data);
        }
        appendNul(*data);
        return true;
    }
    default:
        return false;
    }
}

ZrRegistryOperationPrivateWindows::ZrRegistryOperationPrivateWindows(WinKeyRoot root, const QString &path,
                                                                     WinAccessType access)
    : m_root(root)
    , m_path(path)
    , m_access(access)
{
}

// Inside a destructor the virtual call resolves to this class's own end(), which still has
// m_currentKey to work with.
ZrRegistryOperationPrivateWindows::~ZrRegistryOperationPrivateWindows()
{
    end();
}

void ZrRegistryOperationPrivateWindows::end()
{
    if (m_currentKey) {
        ZrRegistryStore::closeKey(m_currentKey);
        // The reset makes a second end() do nothing, so end() followed by the destructor closes
        // the key once.
        m_currentKey = 0;
    }
}

// Returns a key that the caller must close, or 0 on failure.
ZrRegistryOperationPrivateWindows::Key ZrRegistryOperationPrivateWindows::openOrCreateKey(WinKeyRoot root,
                                                                                         const QString &path,
                                                                                         uint32_t access)
{
    if (!isKnownRoot(root))
        return 0;
    Key key = 0;
    if (ZrRegistryStore::openKey(root, path, 0, access, &key) == 0)
        return key;
    // A failed open of whatever cause lands here, so even a read can create its key.
    return createKeyPath(root, path);
}

// Created keys are opened with full rights, whatever the operation's access type.
ZrRegistryOperationPrivateWindows::Key ZrRegistryOperationPrivateWindows::createKeyPath(WinKeyRoot root,
                                                                                       const QString &path)
{
    Key key = 0;
    // Catches a key that exists but did not open with the requested access; createKey is called
    // only if this attempt fails too.
    if (ZrRegistryStore::openKey(root, path, 0, ZrRegistryStore::KeyWrite, &key) == 0)
        return key;
    if (ZrRegistryStore::createKey(root, path, ZrRegistryStore::KeyAllAccess, &key) == 0)
        return key;
    return 0;
}

// Closing first means a failed open leaves no key held, and later steps see 0 instead of the
// former key. The path is not stored here; setPath does that, which lets the overloads with a path
// visit another key without changing m_path.
bool ZrRegistryOperationPrivateWindows::open(const QString &path)
{
    end();
    m_currentKey = openOrCreateKey(m_root, path, m_access);
    return m_currentKey != 0;
}

bool ZrRegistryOperationPrivateWindows::setKeyRoot(WinKeyRoot root)
{
    m_root = root;
    return open(m_path);
}

bool ZrRegistryOperationPrivateWindows::setAccessType(WinAccessType access)
{
    // Stored before the call because open() reads m_access; it stays stored when the open fails.
    m_access = access;
    return open(m_path);
}

bool ZrRegistryOperationPrivateWindows::setPrivileg(const wchar_t *name)
{
    // The null test has to come first, since fromWCharArray reads through the pointer.
    return name && ZrPrivileges::enable(QString::fromWCharArray(name)) == 0;
}

bool ZrRegistryOperationPrivateWindows::setPrivilegs(QList<const wchar_t *> names)
{
    // Stops at the first failure without undoing the earlier ones: with A, a null pointer and C, A
    // stays enabled and C is not tried. An empty list gives true.
    for (const wchar_t *name : names) {
        if (!setPrivileg(name))
            return false;
    }
    return true;
}

// Both members are set before the one open(). Going through setKeyRoot first would open, and
// perhaps create, the old path under the new root.
bool ZrRegistryOperationPrivateWindows::setPath(WinKeyRoot root, const QString &path)
{
    m_root = root;
    m_path = path;
    return open(m_path);
}

bool ZrRegistryOperationPrivateWindows::setPath(const QString &path)
{
    m_path = path;
    return open(m_path);
}

// Windows saves a key only for a process with the backup privilege enabled, so setPrivileg
// normally has to come before this.
bool ZrRegistryOperationPrivateWindows::backup(const QString &file)
{
    return open(m_path) && ZrRegistryStore::saveKey(m_currentKey, file) == 0;
}

bool ZrRegistryOperationPrivateWindows::restore(const QString &file)
{
    // With a forced restore Windows goes ahead although handles to the key are open, as
    // m_currentKey is here. The key's present contents are replaced by those in the file.
    return open(m_path) && ZrRegistryStore::restoreKey(m_currentKey, file, ZrRegistryStore::ForceRestore) == 0;
}

ZrIRegistry::IRegValue ZrRegistryOperationPrivateWindows::readValue(const QString &path, const QString &key)
{
    uint32_t type = 0;
    QByteArray data;
    // Testing m_currentKey here is what lets the read methods ignore the result of open().
    if (!m_currentKey || ZrRegistryStore::queryValue(m_currentKey, key, &type, &data) != 0)
        return IRegValue();
    // For a type that fromRegistryData does not handle, path, key and type are still filled in and
    // only the value is invalid.
    return IRegValue{path, key, fromRegistryData(type, data), WinValueType(type)};
}

ZrIRegistry::IRegValue ZrRegistryOperationPrivateWindows::read(const QString &key)
{
    open(m_path);
    return readValue(m_path, key);
}

ZrIRegistry::IRegValue ZrRegistryOperationPrivateWindows::read(const QString &path, const QString &key)
{
    open(path);
    return readValue(path, key);
}

QString ZrRegistryOperationPrivateWindows::readString(const QString &key)
{
    return readString(m_path, key);
}

QString ZrRegistryOperationPrivateWindows::readString(const QString &path, const QString &key)
{
    open(path);
    // Only the value is taken from the result, so the path field can stay empty.
    return readValue(QString(), key).value.toString();
}

QStringList ZrRegistryOperationPrivateWindows::readStringExpanded(const QString &key)
{
    return readStringExpanded(m_path, key);
}

QStringList ZrRegistryOperationPrivateWindows::readStringExpanded(const QString &path, const QString &key)
{
    open(path);
    return readValue(QString(), key).value.toStringList();
}

QStringList ZrRegistryOperationPrivateWindows::readStringMultiRow(const QString &key)
{
    return readStringMultiRow(m_path, key);
}

QStringList ZrRegistryOperationPrivateWindows::readStringMultiRow(const QString &path, const QString &key)
{
    open(path);
    return readValue(QString(), key).value.toStringList();
}

int ZrRegistryOperationPrivateWindows::readInt32(const QString &key)
{
    return readInt32(m_path, key);
}

int ZrRegistryOperationPrivateWindows::readInt32(const QString &path, const QString &key)
{
    open(path);
    return readValue(QString(), key).value.toInt();
}

qint64 ZrRegistryOperationPrivateWindows::readInt64(const QString &key)
{
    return readInt64(m_path, key);
}

qint64 ZrRegistryOperationPrivateWindows::readInt64(const QString &path, const QString &key)
{
    open(path);
    return readValue(QString(), key).value.toLongLong();
}

QByteArray ZrRegistryOperationPrivateWindows::readBinary(const QString &key)
{
    return readBinary(m_path, key);
}

QByteArray ZrRegistryOperationPrivateWindows::readBinary(const QString &path, const QString &key)
{
    open(path);
    return readValue(QString(), key).value.toByteArray();
}

QString ZrRegistryOperationPrivateWindows::readDefault()
{
    return readDefault(m_path);
}

QString ZrRegistryOperationPrivateWindows::readDefault(const QString &path)
{
    // The default value of a key is the one without a name, hence the empty value name.
    return readString(path, QString());
}

bool ZrRegistryOperationPrivateWindows::writeValue(const QString &key, const QVariant &value, uint32_t type)
{
    QByteArray data;
    // Conversion comes before the store is touched, so a refused value leaves the stored one as it
    // was.
    if (!toRegistryData(value, type, &data) || !m_currentKey)
        return false;
    return ZrRegistryStore::setValue(m_currentKey, key, type, data) == 0;
}

bool ZrRegistryOperationPrivateWindows::write(const QString &key, const QVariant &value, WinValueType type)
{
    return write(m_path, key, value, type);
}

bool ZrRegistryOperationPrivateWindows::write(const QString &path, const QString &key, const QVariant &value,
                                              WinValueType type)
{
    // The key is opened with m_access for writes too; nothing here raises a read access to a write
    // one. As this runs before the conversion, a refused value can still leave a newly created key
    // behind.
    open(path);
    return writeValue(key, value, type);
}

bool ZrRegistryOperationPrivateWindows::writeString(const QString &key, const QString &value)
{
    return write(m_path, key, value, ZrIRegistry::REG_SZ);
}

bool ZrRegistryOperationPrivateWindows::writeString(const QString &path, const QString &key, const QString &value)
{
    return write(path, key, value, ZrIRegistry::REG_SZ);
}

bool ZrRegistryOperationPrivateWindows::writeStringExpanded(const QString &key, const QStringList &value)
{
    return write(m_path, key, value, ZrIRegistry::REG_EXPAND_SZ);
}

bool ZrRegistryOperationPrivateWindows::writeStringExpanded(const QString &path, const QString &key,
                                                            const QStringList &value)
{
    return write(path, key, value, ZrIRegistry::REG_EXPAND_SZ);
}

bool ZrRegistryOperationPrivateWindows::writeStringMultiRow(const QString &key, const QStringList &value)
{
    return write(m_path, key, value, ZrIRegistry::REG_MULTI_SZ);
}

bool ZrRegistryOperationPrivateWindows::writeStringMultiRow(const QString &path, const QString &key,
                                                            const QStringList &value)
{
    return write(path, key, value, ZrIRegistry::REG_MULTI_SZ);
}

bool ZrRegistryOperationPrivateWindows::writeInt32(const QString &key, const int &value)
{
    return write(m_path, key, value, ZrIRegistry::REG_DWORD);
}

bool ZrRegistryOperationPrivateWindows::writeInt32(const QString &path, const QString &key, const int &value)
{
    return write(path, key, value, ZrIRegistry::REG_DWORD);
}

bool ZrRegistryOperationPrivateWindows::writeInt64(const QString &key, const qint64 &value)
{
    return write(m_path, key, qlonglong(value), ZrIRegistry::REG_QWORD);
}

bool ZrRegistryOperationPrivateWindows::writeInt64(const QString &path, const QString &key, const qint64 &value)
{
    return write(path, key, qlonglong(value), ZrIRegistry::REG_QWORD);
}

bool ZrRegistryOperationPrivateWindows::writeBinary(const QString &key, const QByteArray &value)
{
    return write(m_path, key, value, ZrIRegistry::REG_BINARY);
}

bool ZrRegistryOperationPrivateWindows::writeBinary(const QString &path, const QString &key, const QByteArray &value)
{
    return write(path, key, value, ZrIRegistry::REG_BINARY);
}

bool ZrRegistryOperationPrivateWindows::writeDefault(const QString &value)
{
    return write(m_path, QString(), value, ZrIRegistry::REG_SZ);
}

bool ZrRegistryOperationPrivateWindows::writeDefault(const QString &path, const QString &value)
{
    return write(path, QString(), value, ZrIRegistry::REG_SZ);
}

bool ZrRegistryOperationPrivateWindows::removeKey(const QString &key)
{
    // Reopens the stored path, so a key left open by a call with another path plays no part.
    return open(m_path) && ZrRegistryStore::deleteValue(m_currentKey, key) == 0;
}

bool ZrRegistryOperationPrivateWindows::removeKey(const QString &path, const QString &key)
{
    // With no path the key already held is used.
    if (!path.isEmpty())
        open(path);
    // Also covers a failed open above: m_currentKey is then 0 and the former key is not touched.
    return m_currentKey && ZrRegistryStore::deleteValue(m_currentKey, key) == 0;
}

bool ZrRegistryOperationPrivateWindows::removePath(const QString &path)
{
    return deleteKeyTree(path);
}

// Splits off the last component: "Software\App\Old" deletes Old and all below it from
// "Software\App", while "Software\App\" empties App but keeps it. A single name such as "Old" has
// an empty parent path, which stands for the root.
bool ZrRegistryOperationPrivateWindows::deleteKeyTree(const QString &path) const
{
    QStringList parentPath = path.split(QLatin1Char('\\'));
    // split returns at least one part even for an empty path, so takeLast has something to take.
    const QString last = parentPath.takeLast();
    const QString parentText = parentPath.join(QLatin1Char('\\'));
    // An empty last component deletes everything below the parent; never a whole root.
    if (last.isEmpty() && parentText.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty())
        return false;
    // A handle of its own, so m_currentKey stays as it is; from here on this method has to close
    // it. A missing parent is created by this call.
    const Key parent = openOrCreateKey(m_root, parentText, ZrIRegistry::KEY_NO_ACCESS);
    if (!parent)
        return false;
    bool deleted = false;
    if (last.isEmpty()) {
        // As the system does, the parent's contents are deleted through a handle with the
        // rights that needs, not through the rights-less one.
        Key contents = 0;
        if (ZrRegistryStore::openKey(parent, QString(), 0, ZrRegistryStore::KeyAllAccess, &contents) == 0) {
            // The empty name points deleteTree at the contents of the handle itself, so the parent
            // key stays.
            deleted = ZrRegistryStore::deleteTree(contents, QString()) == 0;
            ZrRegistryStore::closeKey(contents);
        }
    } else {
        deleted = ZrRegistryStore::deleteTree(parent, last) == 0;
    }
    // Reached from both branches, whether or not the deletion worked.
    ZrRegistryStore::closeKey(parent);
    return deleted;
}
