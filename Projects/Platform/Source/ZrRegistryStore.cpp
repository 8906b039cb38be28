/*
 * Emulates the Windows registry on top of ZrStateStore, with one JSON document per hive. A handle
 * stands for a hive, a path and access rights, kept in a mutex-guarded table; predefined roots
 * need no table entry. Each operation resolves its handle, checks rights, then loads the hive into
 * a tree of nodes: reads work on a private copy, while changes run inside one store transaction
 * that parses, edits and serializes the whole document. No tree outlives a call, so a handle's key
 * may have been deleted by the time it is used again.
 */
#include "ZrRegistryStore.h"

#include "ZrJsonNumber.h"
#include "ZrPrivileges.h"
#include "ZrStateStore.h"
#include "ZrWindowsError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <cerrno>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace ZrRegistryStore;

// Asking for any of these rights when opening a key requires that the hive's store is writable;
// see mayWrite.
constexpr uint32_t kWriteRights = SetValue | CreateSubKey | CreateLink | Delete | WriteDac | WriteOwner;
// Written into saved files by saveKey and demanded by restoreKey, so changing it makes existing
// saved files unreadable.
const char kSavedFormat[] = "zr-registry-key";

// What a handle names: a hive, the path of the key in it with the case it has in the
// store, and the rights it was opened with.
struct OpenKey
{
    Key hive = 0;
    QStringList path;
    uint32_t access = 0;
    // Set for a predefined root and for handles opened on one with an empty sub key. Such a key
    // may be absent from the store: it reads as empty, is created on the first write and cannot
    // itself be deleted.
    bool predefined = false;
};

struct Value
{
    QString name;
    uint32_t type = None;
    QByteArray data;
};

// One key with its subtree. Children are held by value in vectors, so adding or erasing one can
// invalidate pointers and iterators to its siblings and everything below them.
struct Node
{
    QString name;
    std::vector<Value> values;
    std::vector<Node> keys;
};

// The mutex guards both the map and the counter. Handles count up from 0x100 in steps of 4 (0x100,
// 0x104, 0x108), and a closed one is not handed out again.
struct HandleTable
{
    std::mutex mutex;
    std::unordered_map<Key, OpenKey> keys;
    Key next = 0x100;
};

HandleTable &handles()
{
    static HandleTable table;
    return table;
}

ZrStateStore::Scope scopeOf(Key hive)
{
    return hive == CurrentUser ? ZrStateStore::User : ZrStateStore::Machine;
}

// For LocalMachine this gives "registry.HKEY_LOCAL_MACHINE". ClassesRoot gets no document of its
// own, because predefinedKey maps it into LocalMachine.
QString documentOf(Key hive)
{
    return QStringLiteral("registry.") + rootName(hive);
}

// Roots carry all rights here; whether a write is possible is then up to the store. ClassesRoot is
// an alias for SOFTWARE\Classes in LocalMachine, so a change made through either is seen through
// both.
bool predefinedKey(Key key, OpenKey *result)
{
    switch (key) {
    case ClassesRoot:
        *result = {LocalMachine, {QStringLiteral("SOFTWARE"), QStringLiteral("Classes")}, KeyAllAccess, true};
        return true;
    case CurrentUser:
    case LocalMachine:
    case Users:
    case CurrentConfig:
        *result = {key, {}, KeyAllAccess, true};
        return true;
    default:
        return false;
    }
}

// Copies the entry while holding the lock, so the caller can go on with it even if another thread
// closes the handle meanwhile.
bool resolve(Key key, OpenKey *result)
{
    if (predefinedKey(key, result))
        return true;
    HandleTable &table = handles();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.keys.find(key);
    if (it == table.keys.end())
        return false;
    *result = it->second;
    return true;
}

Key addHandle(const OpenKey &key)
{
    HandleTable &table = handles();
    std::lock_guard<std::mutex> lock(table.mutex);
    const Key handle = table.next;
    table.next += 4;
    table.keys.emplace(handle, key);
    return handle;
}

QStringList splitPath(const QString &subKey)
{
    // Leading, trailing and doubled separators vanish: "\A\\B" gives A and B. An empty string
    // gives an empty list, which callers take as the handle's own key.
    return subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Compares without regard to case and gives the end iterator when nothing matches. The vector is
// taken as non-const so that callers can change or erase what is found.
template <typename T>
auto findByName(std::vector<T> &items, const QString &name)
{
    auto it = items.begin();
    while (it != items.end() && !sameName(it->name, name))
        ++it;
    return it;
}

// JSON form of a key: {"name", "values": [{"name", "type", "data" (Base64)}], "keys": [...]}.
QJsonObject toJson(const Node &node)
{
    QJsonArray values;
    for (const Value &value : node.values) {
        values.append(QJsonObject{{QStringLiteral("name"), value.name},
                                  {QStringLiteral("type"), double(value.type)},
                                  {QStringLiteral("data"), QString::fromLatin1(value.data.toBase64())}});
    }
    QJsonArray keys;
    for (const Node &key : node.keys)
        keys.append(toJson(key));
    return QJsonObject{{QStringLiteral("name"), node.name}, {QStringLiteral("values"), values}, {QStringLiteral("keys"), keys}};
}

// Appends to the node, so it must be passed in empty. A value whose type is missing or not a
// 32-bit whole number, or a sub key that is not an object, fails the whole hive and leaves the
// node partly filled; callers then discard it.
bool fromJson(const QJsonObject &json, Node *node)
{
    node->name = json.value(QStringLiteral("name")).toString();
    for (const QJsonValue &item : json.value(QStringLiteral("values")).toArray()) {
        const QJsonObject value = item.toObject();
        uint32_t type = 0;
        if (!ZrJsonNumber::toInteger(value.value(QStringLiteral("type")), &type))
            return false;
        node->values.push_back({value.value(QStringLiteral("name")).toString(), type,
                                QByteArray::fromBase64(value.value(QStringLiteral("data")).toString().toLatin1())});
    }
    for (const QJsonValue &item : json.value(QStringLiteral("keys")).toArray()) {
        Node key;
        if (!item.isObject() || !fromJson(item.toObject(), &key))
            return false;
        node->keys.push_back(std::move(key));
    }
    return true;
}

uint32_t loadHive(Key hive, Node *root)
{
    QJsonObject json;
    if (const uint32_t code = ZrStateStore::read(scopeOf(hive), documentOf(hive), &json))
        return code;
    return fromJson(json, root) ? uint32_t(ZrWindowsError::Success) : ErrorBadRegistryFile;
}

// The node at path, or null; with create, missing keys are made (*created tells).
Node *walk(Node &root, const QStringList &path, bool create = false, bool *created = nullptr)
{
    Node *node = &root;
    for (const QString &component : path) {
        auto it = findByName(node->keys, component);
        if (it == node->keys.end()) {
            if (!create)
                return nullptr;
            // New keys take the caller's spelling. push_back may move the siblings, so the pointer
            // is taken from the vector again afterwards.
            node->keys.push_back(Node{component, {}, {}});
            if (created)
                *created = true;
            node = &node->keys.back();
        } else {
            node = &*it;
        }
    }
    return node;
}

// Replaces the caller's spelling with the stored one: "software" becomes "SOFTWARE" if that is how
// the key was created. Every component must exist, since the search result is dereferenced without
// a check; callers walk the path first.
QStringList canonicalPath(Node &root, const QStringList &path)
{
    QStringList result;
    Node *node = &root;
    for (const QString &component : path) {
        node = &*findByName(node->keys, component);
        result.append(node->name);
    }
    return result;
}

// The key a handle names, as a read sees it: a predefined key that is not stored yet reads
// as an empty key.
uint32_t readKey(const OpenKey &key, Node *hive, Node **node)
{
    // The node handed back points into the caller's hive, so the hive has to live as long as the
    // node is used.
    if (const uint32_t code = loadHive(key.hive, hive))
        return code;
    *node = walk(*hive, key.path);
    // ClassesRoot can be absent from a hive that holds other keys. The caller's copy is then
    // emptied to serve as the empty key; the stored document is not touched. For any other handle,
    // a missing key means it was deleted after opening.
    if (!*node) {
        if (!key.predefined)
            return ErrorKeyDeleted;
        *hive = Node();
        *node = hive;
    }
    return ZrWindowsError::Success;
}

// One transaction on the hive of a handle's key; the change gets the key's node.
uint32_t updateKey(const OpenKey &key, const std::function<uint32_t(Node &root, Node &node)> &change)
{
    return ZrStateStore::update(scopeOf(key.hive), documentOf(key.hive), [&](QJsonObject &json) -> uint32_t {
        Node root;
        if (!fromJson(json, &root))
            return ErrorBadRegistryFile;
        // Missing keys are created only for a predefined handle; for others that would bring back
        // a key somebody deleted.
        Node *node = walk(root, key.path, key.predefined);
        if (!node)
            return ErrorKeyDeleted;
        // An error from the change returns before json is replaced, so the edits made to the tree
        // are dropped with it.
        if (const uint32_t code = change(root, *node))
            return code;
        json = toJson(root);
        return ZrWindowsError::Success;
    });
}

bool mayWrite(const OpenKey &key, uint32_t access)
{
    // Access without a write right passes without asking the store, so an ordinary user can open
    // machine keys for reading.
    return !(access & kWriteRights) || ZrStateStore::isWritable(scopeOf(key.hive));
}

} // namespace

// documentOf builds document names from these strings, so changing one would cut the hive off from
// its stored data.
QString ZrRegistryStore::rootName(Key root)
{
    switch (root) {
    case ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Users:
        return QStringLiteral("HKEY_USERS");
    case CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    default:
        return QString();
    }
}

// The third parameter is ignored. The granted access is recorded in the handle and checked by
// later calls; *result is written only on success.
uint32_t ZrRegistryStore::openKey(Key parent, const QString &subKey, uint32_t, uint32_t access, Key *result)
{
    OpenKey base;
    if (!result)
        return ZrWindowsError::InvalidParameter;
    if (!resolve(parent, &base))
        return ZrWindowsError::InvalidHandle;
    if (!mayWrite(base, access))
        return ZrWindowsError::AccessDenied;
    Node hive;
    if (const uint32_t code = loadHive(base.hive, &hive))
        return code;
    OpenKey key{base.hive, base.path + splitPath(subKey), access, false};
    // A missing path has three outcomes: the handle's own key is gone (ErrorKeyDeleted), the path
    // is a predefined root not stored yet (opened all the same), or only the sub key is missing
    // (FileNotFound).
    if (!walk(hive, key.path)) {
        if (!base.predefined && !walk(hive, base.path))
            return ErrorKeyDeleted;
        if (!(base.predefined && key.path == base.path))
            return ZrWindowsError::FileNotFound;
    } else {
        key.path = canonicalPath(hive, key.path);
    }
    // Equal lengths mean the sub key was empty, so the new handle names the root itself. Opening
    // "SOFTWARE" on LocalMachine gives lengths 1 and 0, an ordinary key.
    key.predefined = base.predefined && key.path.size() == base.path.size();
    *result = addHandle(key);
    return ZrWindowsError::Success;
}

uint32_t ZrRegistryStore::createKey(Key parent, const QString &subKey, uint32_t access, Key *result, bool *created)
{
    OpenKey base;
    if (!result)
        return ZrWindowsError::InvalidParameter;
    if (!resolve(parent, &base))
        return ZrWindowsError::InvalidHandle;
    if (!mayWrite(base, access))
        return ZrWindowsError::AccessDenied;
    OpenKey key{base.hive, base.path + splitPath(subKey), access, false};
    Node hive;
    if (const uint32_t code = loadHive(base.hive, &hive))
        return code;
    bool made = false;
    if (!walk(hive, key.path)) {
        // The right to create is needed only when something is missing; an existing key is simply
        // opened.
        if (!(base.access & CreateSubKey))
            return ZrWindowsError::AccessDenied;
        const QStringList relative = splitPath(subKey);
        // The check above used a copy, so the transaction walks the path again. If another process
        // created the key in between, nothing is added and made stays false. It becomes true when
        // any component of the path was created.
        const uint32_t code = updateKey(base, [&](Node &root, Node &node) -> uint32_t {
            walk(node, relative, true, &made);
            // Must follow the walk, because canonicalPath needs every component to exist.
            key.path = canonicalPath(root, key.path);
            return ZrWindowsError::Success;
        });
        if (code)
            return code;
    } else {
        key.path = canonicalPath(hive, key.path);
    }
    key.predefined = base.predefined && key.path.size() == base.path.size();
    if (created)
        *created = made;
    *result = addHandle(key);
    return ZrWindowsError::Success;
}

// Closing a predefined root succeeds and does nothing. Closing any other handle a second time
// gives InvalidHandle.
uint32_t ZrRegistryStore::closeKey(Key key)
{
    OpenKey ignored;
    if (predefinedKey(key, &ignored))
        return ZrWindowsError::Success;
    HandleTable &table = handles();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.keys.erase(key) ? uint32_t(ZrWindowsError::Success) : uint32_t(ZrWindowsError::InvalidHandle);
}

uint32_t ZrRegistryStore::queryValue(Key handle, const QString &name, uint32_t *type, QByteArray *data)
{
    OpenKey key;
    if (!resolve(handle, &key))
        return ZrWindowsError::InvalidHandle;
    if (!(key.access & QueryValue))
        return ZrWindowsError::AccessDenied;
    Node hive;
    Node *node = nullptr;
    if (const uint32_t code = readKey(key, &hive, &node))
        return code;
    // type and data may each be null when the caller does not want them; a missing value leaves
    // both untouched.
    const auto it = findByName(node->values, name);
    if (it == node->values.end())
        return ZrWindowsError::FileNotFound;
    if (type)
        *type = it->type;
    if (data)
        *data = it->data;
    return ZrWindowsError::Success;
}

uint32_t ZrRegistryStore::setValue(Key handle, const QString &name, uint32_t type, const QByteArray &data)
{
    OpenKey key;
    if (!resolve(handle, &key))
        return ZrWindowsError::InvalidHandle;
    if (!(key.access & SetValue))
        return ZrWindowsError::AccessDenied;
    return updateKey(key, [&](Node &, Node &node) -> uint32_t {
        const auto it = findByName(node.values, name);
        if (it == node.values.end()) {
            node.values.push_back({name, type, data});
        } else {
            // An existing value keeps the spelling of its name; only type and data are replaced.
            it->type = type;
            it->data = data;
        }
        return ZrWindowsError::Success;
    });
}

uint32_t ZrRegistryStore::deleteValue(Key handle, const QString &name)
{
    OpenKey key;
    if (!resolve(handle, &key))
        return ZrWindowsError::InvalidHandle;
    if (!(key.access & SetValue))
        return ZrWindowsError::AccessDenied;
    return updateKey(key, [&](Node &, Node &node) -> uint32_t {
        const auto it = findByName(node.values, name);
        if (it == node.values.end())
            return ZrWindowsError::FileNotFound;
        node.values.erase(it);
        return ZrWindowsError::Success;
    });
}

uint32_t ZrRegistryStore::enumKey(Key handle, uint32_t index, QString *name)
{
    OpenKey key;
    if (!resolve(handle, &key))
        return ZrWindowsError::InvalidHandle;
    if (!(key.access & EnumerateSubKeys))
        return ZrWindowsError::AccessDenied;
    Node hive;
    Node *node = nullptr;
    if (const uint32_t code = readKey(key, &hive, &node))
        return code;
    // The index counts keys in stored order, and the hive is loaded anew on each call. Deleting
    // key 0 during an enumeration makes the former key 1 the new key 0, so a caller that deletes
    // as it goes should keep asking for index 0.
    if (index >= node->keys.size())
        return ZrWindowsError::NoMoreItems;
    if (name)
        *name = node->keys[index].name;
    return ZrWindowsError::Success;
}

// Works like enumKey, with the same shifting of indexes after a deletion, but asks for QueryValue
// instead of EnumerateSubKeys.
uint32_t ZrRegistryStore::enumValue(Key handle, uint32_t index, QString *name, uint32_t *type, QByteArray *data)
{
    OpenKey key;
    if (!resolve(handle, &key))
        return ZrWindowsError::InvalidHandle;
    if (!(key.access & QueryValue))
        return ZrWindowsError::AccessDenied;
    Node hive;
    Node *node = nullptr;
    if (const uint32_t code = readKey(key, &hive, &node))
        return code;
    if (index >= node->values.size())
        return ZrWindowsError::NoMoreItems;
    const Value &value = node->values[index];
    if (name)
        *name = value.name;
    if (type)
        *type = value.type;
    if (data)
        *data = value.data;
    return ZrWindowsError::Success;
}

namespace {

// Shared by deleteKey and deleteTree. With an empty sub key, deleteTree empties the handle's key
// and needs SetValue, while deleteKey removes that key itself and needs Delete.
uint32_t deleteBelow(Key parent, const QString &subKey, bool wholeTree)
{
    OpenKey base;
    if (!resolve(parent, &base))
        return ZrWindowsError::InvalidHandle;
    const QStringList relative = splitPath(subKey);
    if (relative.isEmpty()) {
        if (wholeTree) {
            // Deletes what is below the handle's own key, not the key itself.
            if (!(base.access & SetValue))
                return ZrWindowsError::AccessDenied;
            return updateKey(base, [](Node &, Node &node) -> uint32_t {
                node.values.clear();
                node.keys.clear();
                return ZrWindowsError::Success;
            });
        }
        // The handle's own key; a predefined root cannot go.
        if (base.predefined || !(base.access & Delete))
            return ZrWindowsError::AccessDenied;
    }
    OpenKey target = base;
    target.path += relative;
    // Splits the path into parent and final name: a handle on SOFTWARE with "A\B" gives the parent
    // SOFTWARE\A and the name B. The list cannot be empty here, since only predefined handles have
    // an empty path and those were refused above when no sub key was given.
    const QString last = target.path.takeLast();
    target.predefined = false;
    return ZrStateStore::update(scopeOf(base.hive), documentOf(base.hive), [&](QJsonObject &json) -> uint32_t {
        Node root;
        if (!fromJson(json, &root))
            return ErrorBadRegistryFile;
        // Checked first so that a handle whose own key is gone answers ErrorKeyDeleted, not
        // FileNotFound.
        if (!base.predefined && !walk(root, base.path))
            return ErrorKeyDeleted;
        Node *parentNode = walk(root, target.path);
        if (!parentNode)
            return ZrWindowsError::FileNotFound;
        const auto it = findByName(parentNode->keys, last);
        if (it == parentNode->keys.end())
            return ZrWindowsError::FileNotFound;
        // Only sub keys stand in the way of a plain deletion; values go along with the key.
        if (!wholeTree && !it->keys.empty())
            return ZrWindowsError::AccessDenied;
        parentNode->keys.erase(it);
        json = toJson(root);
        return ZrWindowsError::Success;
    });
}

} // namespace

uint32_t ZrRegistryStore::deleteKey(Key parent, const QString &subKey)
{
    return deleteBelow(parent, subKey, false);
}

uint32_t ZrRegistryStore::deleteTree(Key parent, const QString &subKey)
{
    return deleteBelow(parent, subKey, true);
}

uint32_t ZrRegistryStore::saveKey(Key handle, const QString &file)
{
    OpenKey key;
    if (!resolve(handle, &key))
        return ZrWindowsError::InvalidHandle;
    // The enabled privilege decides here, not the rights the handle was opened with.
    if (!ZrPrivileges::isEnabled(QStringLiteral("SeBackupPrivilege")))
        return ZrWindowsError::PrivilegeNotHeld;
    Node hive;
    Node *node = nullptr;
    if (const uint32_t code = readKey(key, &hive, &node))
        return code;
    const QByteArray data = QJsonDocument(QJsonObject{{QStringLiteral("format"), QLatin1String(kSavedFormat)},
                                                      {QStringLiteral("version"), 1},
                                                      {QStringLiteral("key"), toJson(*node)}})
                                .toJson(QJsonDocument::Indented);
    // The file may hold secrets of the key: readable by its owner only.
    const QByteArray path = QFile::encodeName(file);
    // O_EXCL refuses a name that already exists, even a link, so the data goes only into a file
    // newly created with mode 0600.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? uint32_t(ZrWindowsError::AlreadyExists) : ZrWindowsError::fromErrno(errno);
    const char *p = data.constData();
    qint64 left = data.size();
    int error = 0;
    while (left > 0 && !error) {
        // write may take only part of the data, so pointer and remainder move on by what was
        // written. An interrupted call matches neither branch and is simply repeated.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0) {
            p += n;
            left -= n;
        }
    }
    // fsync brings out errors that appear only when the data reaches the disk.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    // A failed save removes its file, so no incomplete copy remains and a second attempt does not
    // stop at AlreadyExists.
    if (error) {
        ::unlink(path.constData());
        return ZrWindowsError::fromErrno(error);
    }
    return ZrWindowsError::Success;
}

// Replaces the values and sub keys of the handle's key with those of a file from saveKey. The last
// parameter is ignored.
uint32_t ZrRegistryStore::restoreKey(Key handle, const QString &file, uint32_t)
{
    OpenKey key;
    if (!resolve(handle, &key))
        return ZrWindowsError::InvalidHandle;
    if (!ZrPrivileges::isEnabled(QStringLiteral("SeRestorePrivilege")))
        return ZrWindowsError::PrivilegeNotHeld;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return in.exists() ? uint32_t(ZrWindowsError::AccessDenied) : uint32_t(ZrWindowsError::FileNotFound);
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &parseError);
    const QJsonObject saved = json.object();
    // The file is parsed completely before the transaction starts, so a damaged one leaves the key
    // as it was.
    Node restored;
    if (parseError.error != QJsonParseError::NoError || saved.value(QStringLiteral("format")).toString() != QLatin1String(kSavedFormat)
        || !saved.value(QStringLiteral("key")).isObject() || !fromJson(saved.value(QStringLiteral("key")).toObject(), &restored))
        return ErrorBadRegistryFile;
    // The saved key's own name is not taken over, so a key can be restored under a different one.
    // What the key held before is replaced, not merged.
    return updateKey(key, [&](Node &, Node &node) -> uint32_t {
        node.values = restored.values;
        node.keys = restored.keys;
        return ZrWindowsError::Success;
    });
}
