#include "ZrEventLogStore.h"

#include "ZrJsonNumber.h"
#include "ZrStateStore.h"
#include "ZrWindowsError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct HandleTable
{
    std::mutex mutex;
    std::unordered_map<ZrEventLogStore::Handle, int> files;
    ZrEventLogStore::Handle next = 0x100;
};

HandleTable &handles()
{
    static HandleTable table;
    return table;
}

// The source as a file name: nothing in it can leave the folder or hide the file.
QString encodedSource(const QString &source)
{
    QByteArray encoded = QUrl::toPercentEncoding(source, " ");
    if (encoded.startsWith('.'))
        encoded.replace(0, 1, "%2E");
    return QString::fromLatin1(encoded);
}

// Each user appends to a file of its own: "<source>.<uid>.log".
QString fileName(const QString &source, uid_t owner)
{
    return encodedSource(source) + QLatin1Char('.') + QString::number(owner) + QStringLiteral(".log");
}

QString folder(ZrStateStore::Scope scope)
{
    return ZrStateStore::directory(scope) + QStringLiteral("/eventlog");
}

int prepareFolder(ZrStateStore::Scope scope)
{
    if (const uint32_t code = ZrStateStore::ensureDirectory(scope))
        return code == ZrWindowsError::AccessDenied ? EACCES : ENOENT;
    const QByteArray path = QFile::encodeName(folder(scope));
    const mode_t mode = scope == ZrStateStore::Machine ? 01777 : 0700;
    if (::mkdir(path.constData(), mode) == 0)
        return ::chmod(path.constData(), mode) == 0 ? 0 : errno;
    return errno == EEXIST ? 0 : errno;
}

// Opens a log file only when it is a regular file of the given owner. The open does not block
// and follows no link, so whatever another user put at the name (a FIFO, a device, a link) is
// refused at once.
int openChecked(const QByteArray &path, int flags, mode_t mode, uid_t owner, struct stat *st, int *error)
{
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        // ENXIO: a FIFO without a reader or a socket; ELOOP: a link.
        *error = errno == ENXIO || errno == ELOOP || errno == EISDIR || errno == EPERM ? EACCES : errno;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode) || st->st_uid != owner || status < 0
        || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        *error = EACCES;
        return -1;
    }
    return fd;
}

// The writer's own file: machine-wide 0644, per user 0600. A file with a second name is
// refused too, so a hard link to another file never receives the events.
int openForAppend(ZrStateStore::Scope scope, const QString &source, int *error)
{
    if ((*error = prepareFolder(scope)))
        return -1;
    const uid_t owner = ::geteuid();
    const QByteArray path = QFile::encodeName(folder(scope) + QLatin1Char('/') + fileName(source, owner));
    const mode_t mode = scope == ZrStateStore::Machine ? 0644 : 0600;
    struct stat st;
    const int fd = openChecked(path, O_WRONLY | O_APPEND | O_CREAT, mode, owner, &st, error);
    if (fd < 0)
        return -1;
    if (st.st_nlink != 1) {
        ::close(fd);
        *error = EACCES;
        return -1;
    }
    // The umask may have narrowed a new file.
    if ((st.st_mode & 07777) != mode)
        ::fchmod(fd, mode);
    return fd;
}

bool fail(uint32_t code)
{
    ZrWindowsError::setLastError(code);
    return false;
}

// A record line; a line that is not an event, or holds a number out of range, is passed over.
bool parseRecord(const QByteArray &line, ZrEventLogRecord *record)
{
    const QJsonObject json = QJsonDocument::fromJson(line).object();
    if (json.isEmpty())
        return false;
    record->time = QDateTime::fromString(json.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    for (const QJsonValue &text : json.value(QStringLiteral("strings")).toArray())
        record->strings.append(text.toString());
    record->data = QByteArray::fromBase64(json.value(QStringLiteral("data")).toString().toLatin1());
    record->computer = json.value(QStringLiteral("computer")).toString();
    return ZrJsonNumber::toInteger(json, QStringLiteral("type"), &record->type)
        && ZrJsonNumber::toInteger(json, QStringLiteral("category"), &record->category)
        && ZrJsonNumber::toInteger(json, QStringLiteral("eventId"), &record->eventId)
        && ZrJsonNumber::toInteger(json, QStringLiteral("processId"), &record->processId);
}

QList<ZrEventLogRecord> readFile(const QByteArray &path, uid_t owner)
{
    QList<ZrEventLogRecord> records;
    struct stat st;
    int error = 0;
    const int fd = openChecked(path, O_RDONLY, 0, owner, &st, &error);
    if (fd < 0)
        return records;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return records;
    }
    while (!file.atEnd()) {
        ZrEventLogRecord record;
        if (parseRecord(file.readLine(), &record))
            records.append(record);
    }
    return records;
}

// The files of every user who wrote to the source in the folder; a file counts only when it
// belongs to the user its name gives.
QList<ZrEventLogRecord> readFolder(const QString &path, const QString &source)
{
    const QString prefix = encodedSource(source) + QLatin1Char('.');
    const QString suffix = QStringLiteral(".log");
    QList<ZrEventLogRecord> records;
    for (const QString &name : QDir(path).entryList(QDir::Files, QDir::Name)) {
        if (!name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        const QString number = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
        bool ok = false;
        const uint owner = number.toUInt(&ok);
        if (ok && number == QString::number(owner))
            records += readFile(QFile::encodeName(path + QLatin1Char('/') + name), uid_t(owner));
    }
    return records;
}

} // namespace

ZrEventLogStore::Handle ZrEventLogStore::registerEventSource(const QString &source)
{
    if (source.isEmpty()) {
        fail(ZrWindowsError::InvalidParameter);
        return 0;
    }
    int error = 0;
    int fd = openForAppend(ZrStateStore::Machine, source, &error);
    if (fd < 0)
        fd = openForAppend(ZrStateStore::User, source, &error);
    if (fd < 0) {
        fail(ZrWindowsError::fromErrno(error));
        return 0;
    }
    HandleTable &table = handles();
    std::lock_guard<std::mutex> lock(table.mutex);
    const Handle handle = table.next;
    table.next += 4;
    table.files.emplace(handle, fd);
    return handle;
}

bool ZrEventLogStore::reportEvent(Handle source, uint16_t type, uint16_t category, uint32_t eventId,
                                  const QStringList &strings, const QByteArray &data)
{
    QJsonObject json{{QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("type"), type},
                     {QStringLiteral("category"), category},
                     {QStringLiteral("eventId"), double(eventId)},
                     {QStringLiteral("computer"), QSysInfo::machineHostName()},
                     {QStringLiteral("processId"), double(::getpid())},
                     {QStringLiteral("strings"), QJsonArray::fromStringList(strings)}};
    if (!data.isEmpty())
        json.insert(QStringLiteral("data"), QString::fromLatin1(data.toBase64()));
    const QByteArray line = QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n';

    HandleTable &table = handles();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.files.find(source);
    if (it == table.files.end())
        return fail(ZrWindowsError::InvalidHandle);
    ssize_t written;
    do
        written = ::write(it->second, line.constData(), size_t(line.size()));
    while (written < 0 && errno == EINTR);
    if (written < 0)
        return fail(ZrWindowsError::fromErrno(errno));
    if (written != line.size())
        return fail(112); // disk full
    return true;
}

bool ZrEventLogStore::deregisterEventSource(Handle source)
{
    HandleTable &table = handles();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.files.find(source);
    if (it == table.files.end())
        return fail(ZrWindowsError::InvalidHandle);
    ::close(it->second);
    table.files.erase(it);
    return true;
}

QList<ZrEventLogRecord> ZrEventLogStore::readEvents(const QString &source)
{
    QList<ZrEventLogRecord> records = readFolder(folder(ZrStateStore::Machine), source);
    records += readFolder(folder(ZrStateStore::User), source);
    std::stable_sort(records.begin(), records.end(),
                     [](const ZrEventLogRecord &a, const ZrEventLogRecord &b) { return a.time < b.time; });
    return records;
}
