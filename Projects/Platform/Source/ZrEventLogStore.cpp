#include "ZrEventLogStore.h"

#include "ZrStateStore.h"
#include "ZrWindowsError.h"

#include <QCoreApplication>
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
QString fileName(const QString &source)
{
    QByteArray encoded = QUrl::toPercentEncoding(source, " ");
    if (encoded.startsWith('.'))
        encoded.replace(0, 1, "%2E");
    return QString::fromLatin1(encoded) + QStringLiteral(".log");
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

// Opens the file for appending. An existing file is opened without O_CREAT, which the kernel
// may refuse for another user's file in a sticky folder; links are never followed.
int openForAppend(ZrStateStore::Scope scope, const QString &name, int *error)
{
    if ((*error = prepareFolder(scope)))
        return -1;
    const QByteArray path = QFile::encodeName(folder(scope) + QLatin1Char('/') + name);
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
    const mode_t mode = scope == ZrStateStore::Machine ? 0666 : 0600;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.constData(), flags);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, mode);
            if (fd >= 0)
                ::fchmod(fd, mode);
            else if (errno == EEXIST)
                continue;
        }
        if (fd < 0) {
            *error = errno;
            return -1;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            *error = EACCES;
            return -1;
        }
        return fd;
    }
    *error = EEXIST;
    return -1;
}

bool fail(uint32_t code)
{
    ZrWindowsError::setLastError(code);
    return false;
}

QList<ZrEventLogRecord> readFile(const QString &path)
{
    QList<ZrEventLogRecord> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    while (!file.atEnd()) {
        const QJsonObject json = QJsonDocument::fromJson(file.readLine()).object();
        if (json.isEmpty())
            continue;
        ZrEventLogRecord record;
        record.time = QDateTime::fromString(json.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
        record.type = uint16_t(json.value(QStringLiteral("type")).toInt());
        record.category = uint16_t(json.value(QStringLiteral("category")).toInt());
        record.eventId = uint32_t(json.value(QStringLiteral("eventId")).toDouble());
        for (const QJsonValue &text : json.value(QStringLiteral("strings")).toArray())
            record.strings.append(text.toString());
        record.data = QByteArray::fromBase64(json.value(QStringLiteral("data")).toString().toLatin1());
        record.computer = json.value(QStringLiteral("computer")).toString();
        record.processId = qint64(json.value(QStringLiteral("processId")).toDouble());
        records.append(record);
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
    const QString name = fileName(source);
    int error = 0;
    int fd = openForAppend(ZrStateStore::Machine, name, &error);
    if (fd < 0)
        fd = openForAppend(ZrStateStore::User, name, &error);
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
    const QString name = QLatin1Char('/') + fileName(source);
    QList<ZrEventLogRecord> records = readFile(folder(ZrStateStore::Machine) + name);
    records += readFile(folder(ZrStateStore::User) + name);
    std::stable_sort(records.begin(), records.end(),
                     [](const ZrEventLogRecord &a, const ZrEventLogRecord &b) { return a.time < b.time; });
    return records;
}
