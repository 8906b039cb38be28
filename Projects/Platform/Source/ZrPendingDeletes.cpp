/*
 * Keeps a machine-wide list of paths to remove after a restart, each stored with the id of the
 * boot in which it was scheduled. Scheduling appends to the list; when the library is loaded, a
 * static initializer compares the stored ids with the current one, removes the paths of other
 * boots and writes back the rest. The only changing state held in memory is the boot id set for
 * tests, guarded by a mutex.
 */
#include "ZrPendingDeletes.h"

#include "ZrServiceProcess_p.h"
#include "ZrStateStore.h"
#include "ZrWindowsError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDocument = QStringLiteral("pendingdeletes");
const QString kEntries = QStringLiteral("entries");
const QString kPath = QStringLiteral("path");
const QString kBootId = QStringLiteral("bootId");

QMutex s_mutex;
QString s_testBootId;

QString currentBootId()
{
    {
        QMutexLocker lock(&s_mutex);
        if (!s_testBootId.isEmpty())
            return s_testBootId;
    }
    return ZrServiceProcess::bootId();
}

// Removes the path's last component without following a link anywhere on the way.
void removeWithoutFollowing(const QString &path)
{
    // For "/a/b/c" the loop opens "/", "a" and "b" in turn, and the removal then names "c"
    // relative to the descriptor of "b". A relative path, an empty one or "/" itself removes
    // nothing.
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!path.startsWith(QLatin1Char('/')) || parts.isEmpty())
        return;
    int directory = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; directory >= 0 && i + 1 < parts.size(); ++i) {
        const int next = ::openat(directory, QFile::encodeName(parts[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(directory);
        // A link or a missing folder on the way makes this -1, which ends the loop with the
        // previous descriptor already closed.
        directory = next;
    }
    if (directory < 0)
        return;
    const QByteArray name = QFile::encodeName(parts.last());
    struct stat status = {};
    // unlinkat removes a folder only with AT_REMOVEDIR and anything else only without it, so the
    // type is looked up first, that of a link itself and not of its target.
    if (::fstatat(directory, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        ::unlinkat(directory, name.constData(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0);
    ::close(directory);
}

// The first use of the platform layer in a boot clears what earlier boots scheduled.
const int s_removedAtLoad = [] {
    // Runs during static initialization, so the constants and the mutex it uses must stay defined
    // above it.
    ZrPendingDeletes::removeScheduledOfEarlierBoots();
    return 0;
}();

} // namespace

uint32_t ZrPendingDeletes::schedule(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return ZrWindowsError::InvalidParameter;
    const QString bootId = currentBootId();
    return ZrStateStore::update(ZrStateStore::Machine, kDocument, [&](QJsonObject &document) -> uint32_t {
        QJsonArray entries = document.value(kEntries).toArray();
        entries.append(QJsonObject{{kPath, QDir::cleanPath(path)}, {kBootId, bootId}});
        document.insert(kEntries, entries);
        return ZrWindowsError::Success;
    });
}

uint32_t ZrPendingDeletes::scheduled(QStringList *paths)
{
    QJsonObject document;
    if (const uint32_t code = ZrStateStore::read(ZrStateStore::Machine, kDocument, &document))
        return code;
    paths->clear();
    for (const QJsonValue &entry : document.value(kEntries).toArray())
        paths->append(entry.toObject().value(kPath).toString());
    return ZrWindowsError::Success;
}

void ZrPendingDeletes::removeScheduledOfEarlierBoots()
{
    const QString bootId = currentBootId();
    QJsonObject document;
    if (ZrStateStore::read(ZrStateStore::Machine, kDocument, &document) != 0)
        return;
    const QJsonArray entries = document.value(kEntries).toArray();
    const bool earlier = std::any_of(entries.begin(), entries.end(), [&](const QJsonValue &entry) {
        return entry.toObject().value(kBootId).toString() != bootId;
    });
    // Without an entry from another boot, or without the right to write, no transaction is started
    // and the list stays as it is.
    if (!earlier || !ZrStateStore::isWritable(ZrStateStore::Machine))
        return;
    // The list is read again inside the transaction, since another process may have changed it
    // after the check above.
    ZrStateStore::update(ZrStateStore::Machine, kDocument, [&](QJsonObject &current) -> uint32_t {
        QJsonArray kept;
        for (const QJsonValue &value : current.value(kEntries).toArray()) {
            const QJsonObject entry = value.toObject();
            if (entry.value(kBootId).toString() == bootId)
                kept.append(entry);
            else
                removeWithoutFollowing(entry.value(kPath).toString());
        }
        current.insert(kEntries, kept);
        return ZrWindowsError::Success;
    });
}

void ZrPendingDeletes::setBootIdForTesting(const QString &bootId)
{
    QMutexLocker lock(&s_mutex);
    s_testBootId = bootId;
}
