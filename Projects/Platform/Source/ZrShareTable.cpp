/*
 * Keeps named folders as a JSON array in one machine-wide state document and derives network names
 * for local paths from it. Changes run inside ZrStateStore::update, whose callback edits a copy of
 * the array and puts it back; lookups read the document afresh, as nothing is cached here. Reads
 * and changes both check every entry first, so a single number out of range makes them return
 * InvalidData instead of working on part of the table.
 */
#include "ZrShareTable.h"

#include "ZrJsonNumber.h"
#include "ZrStateStore.h"
#include "ZrWindowsError.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSysInfo>

namespace {

// The first constant names the document, the second the key of the array inside it; that the texts
// are equal has no significance.
const QString kDocument = QStringLiteral("shares");
const QString kShares = QStringLiteral("shares");

QJsonObject toJson(const ZrShareInfo &share)
{
    QJsonArray acl;
    for (const ZrShareAce &ace : share.acl) {
        // JSON numbers are doubles, which hold every 32-bit value exactly, up to 4294967295.
        acl.append(QJsonObject{{QStringLiteral("trustee"), ace.trustee},
                               {QStringLiteral("accessMask"), double(ace.accessMask)},
                               {QStringLiteral("type"), ace.type},
                               {QStringLiteral("flags"), ace.flags}});
    }
    return QJsonObject{{QStringLiteral("name"), share.name},
                       {QStringLiteral("path"), share.path},
                       {QStringLiteral("remark"), share.remark},
                       {QStringLiteral("permissions"), double(share.permissions)},
                       {QStringLiteral("acl"), acl}};
}

// False for an entry with a number out of range.
bool fromJson(const QJsonObject &json, ZrShareInfo *share)
{
    // Entries are appended to share->acl, so the caller passes a fresh object. After a false
    // result the object is only partly filled.
    share->name = json.value(QStringLiteral("name")).toString();
    share->path = json.value(QStringLiteral("path")).toString();
    share->remark = json.value(QStringLiteral("remark")).toString();
    if (!ZrJsonNumber::toInteger(json, QStringLiteral("permissions"), &share->permissions))
        return false;
    for (const QJsonValue &item : json.value(QStringLiteral("acl")).toArray()) {
        const QJsonObject ace = item.toObject();
        ZrShareAce entry;
        entry.trustee = ace.value(QStringLiteral("trustee")).toString();
        if (!ZrJsonNumber::toInteger(ace, QStringLiteral("accessMask"), &entry.accessMask)
            || !ZrJsonNumber::toInteger(ace, QStringLiteral("type"), &entry.type)
            || !ZrJsonNumber::toInteger(ace, QStringLiteral("flags"), &entry.flags))
            return false;
        share->acl.append(entry);
    }
    return true;
}

// A document with a number out of range is corrupt, like one that does not parse.
uint32_t checkShares(const QJsonArray &shares)
{
    // get() and enumerate() ignore the result of fromJson because this pass has already converted
    // every entry once.
    for (const QJsonValue &value : shares) {
        ZrShareInfo share;
        if (!fromJson(value.toObject(), &share))
            return ZrWindowsError::InvalidData;
    }
    return ZrWindowsError::Success;
}

// Position of the first share with this name, or -1; "Data" finds "DATA".
int indexOf(const QJsonArray &shares, const QString &name)
{
    for (int i = 0; i < shares.size(); ++i) {
        if (shares[i].toObject().value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool validName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/[]:|<>+;,?*=\"");
    // 80 UTF-16 units pass, 81 do not. The forbidden characters include the backslash, which
    // separates the parts of a universal name.
    if (name.isEmpty() || name.size() > 80)
        return false;
    for (const QChar c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// A document that was never written reads as an empty object, so the result is then an empty list
// and Success.
uint32_t readShares(QJsonArray *shares)
{
    QJsonObject document;
    if (const uint32_t code = ZrStateStore::read(ZrStateStore::Machine, kDocument, &document))
        return code;
    *shares = document.value(kShares).toArray();
    return checkShares(*shares);
}

uint32_t store(const ZrShareInfo &share, bool adding)
{
    if (!validName(share.name))
        return ZrShareTable::ErrorInvalidName;
    if (share.path.isEmpty() || !QFileInfo(share.path).isDir())
        return ZrShareTable::ErrorUnknownDevDir;
    ZrShareInfo stored = share;
    // universalName() compares folders as text, so they are stored absolute and without dots or a
    // trailing slash: "/srv/data/../pub/" becomes "/srv/pub". Symbolic links are not resolved.
    stored.path = QDir::cleanPath(QFileInfo(share.path).absoluteFilePath());
    // The callback runs under the store's lock, so no other writer can take the name between the
    // search and the append. A code other than Success leaves the stored document as it was.
    return ZrStateStore::update(ZrStateStore::Machine, kDocument, [&](QJsonObject &document) -> uint32_t {
        QJsonArray shares = document.value(kShares).toArray();
        if (const uint32_t code = checkShares(shares))
            return code;
        const int index = indexOf(shares, share.name);
        if (adding) {
            if (index >= 0)
                return ZrShareTable::ErrorDuplicateShare;
            shares.append(toJson(stored));
        } else {
            if (index < 0)
                return ZrShareTable::ErrorNetNameNotFound;
            // The name keeps the case it was created with.
            stored.name = shares[index].toObject().value(QStringLiteral("name")).toString();
            shares[index] = toJson(stored);
        }
        // shares is a copy of the array, so the document changes only with this insert.
        document.insert(kShares, shares);
        return ZrWindowsError::Success;
    });
}

} // namespace

uint32_t ZrShareTable::add(const ZrShareInfo &share)
{
    return store(share, true);
}

uint32_t ZrShareTable::set(const ZrShareInfo &share)
{
    return store(share, false);
}

uint32_t ZrShareTable::remove(const QString &name)
{
    return ZrStateStore::update(ZrStateStore::Machine, kDocument, [&](QJsonObject &document) -> uint32_t {
        QJsonArray shares = document.value(kShares).toArray();
        if (const uint32_t code = checkShares(shares))
            return code;
        const int index = indexOf(shares, name);
        if (index < 0)
            return ErrorNetNameNotFound;
        shares.removeAt(index);
        document.insert(kShares, shares);
        return ZrWindowsError::Success;
    });
}

uint32_t ZrShareTable::get(const QString &name, ZrShareInfo *share)
{
    QJsonArray shares;
    if (const uint32_t code = readShares(&shares))
        return code;
    const int index = indexOf(shares, name);
    if (index < 0)
        return ErrorNetNameNotFound;
    // A null share is allowed and merely asks whether the name exists. The object is reset first
    // because fromJson appends to its entries.
    if (share) {
        *share = ZrShareInfo();
        fromJson(shares[index].toObject(), share);
    }
    return ZrWindowsError::Success;
}

uint32_t ZrShareTable::enumerate(QList<ZrShareInfo> *result)
{
    QJsonArray shares;
    if (const uint32_t code = readShares(&shares))
        return code;
    // Cleared only after the read succeeded, so on failure the caller's list keeps its content.
    result->clear();
    for (const QJsonValue &value : shares) {
        ZrShareInfo share;
        fromJson(value.toObject(), &share);
        result->append(share);
    }
    return ZrWindowsError::Success;
}

// With "/srv" shared as pub and "/srv/data" as data, "/srv/data/a/b.txt" matches both; the longer
// folder wins and gives \\host\data\a\b.txt.
uint32_t ZrShareTable::universalName(const QString &localPath, QString *universal)
{
    if (localPath.isEmpty() || !universal)
        return ZrWindowsError::InvalidParameter;
    QList<ZrShareInfo> shares;
    if (const uint32_t code = enumerate(&shares))
        return code;
    const QString path = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(localPath)).absoluteFilePath());
    // Points into shares, which must therefore stay unchanged until the name is built.
    const ZrShareInfo *best = nullptr;
    QString rest;
    for (const ZrShareInfo &share : shares) {
        const QString folder = share.path;
        QString remainder;
        // The separator belongs to the comparison, otherwise "/srv/database" would count as inside
        // "/srv/data". The root needs its own case, since appending a slash to it gives "//",
        // which no cleaned path starts with.
        if (path == folder)
            remainder.clear();
        else if (folder == QLatin1String("/") && path.startsWith(folder))
            remainder = path.mid(1);
        else if (path.startsWith(folder + QLatin1Char('/')))
            remainder = path.mid(folder.size() + 1);
        else
            continue;
        // Strictly longer, so of two shares of the same folder the one earlier in the table is
        // used.
        if (!best || folder.size() > best->path.size()) {
            best = &share;
            rest = remainder;
        }
    }
    if (!best)
        return ErrorNotConnected;
    QString name = QStringLiteral("\\\\") + QSysInfo::machineHostName() + QLatin1Char('\\') + best->name;
    // The shared folder itself gives \\host\share without a trailing backslash.
    if (!rest.isEmpty())
        name += QLatin1Char('\\') + QString(rest).replace(QLatin1Char('/'), QLatin1Char('\\'));
    *universal = name;
    return ZrWindowsError::Success;
}
