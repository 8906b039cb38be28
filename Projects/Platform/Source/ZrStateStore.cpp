/*
 * Stores JSON objects as files in one folder per scope, in such a way that a reader meets either
 * the old or the new document as a whole. update() creates the folder, locks a separate file,
 * reads the document, lets a callback change it and commits through a temporary file, fsync and
 * rename. read() takes no lock, because the rename swaps the file in one step. The environment is
 * consulted on each call, and ZR_PLATFORM_ROOT moves both scopes below another root.
 */
#include "ZrStateStore.h"
#include "ZrStateStore_p.h"

#include "ZrWindowsError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Null means no hook; otherwise commitDocument() calls it when the temporary file is complete but
// the old document is still in place.
std::atomic<ZrStateStorePrivate::Hook> s_beforeRename{nullptr};

QString platformRoot()
{
    return QFile::decodeName(qgetenv("ZR_PLATFORM_ROOT"));
}

mode_t directoryMode(ZrStateStore::Scope scope)
{
    return scope == ZrStateStore::Machine ? 0755 : 0700;
}

mode_t fileMode(ZrStateStore::Scope scope)
{
    return scope == ZrStateStore::Machine ? 0644 : 0600;
}

// Creates one folder with exactly the given mode (the umask does not apply); an existing
// folder is left as it is.
uint32_t makeDirectory(const QByteArray &path, mode_t mode)
{
    // Creating first and accepting EEXIST covers another process that makes the same folder at the
    // same moment.
    if (::mkdir(path.constData(), mode) != 0) {
        if (errno == EEXIST)
            return ZrWindowsError::Success;
        return ZrWindowsError::fromErrno(errno);
    }
    // mkdir applies the umask, so 01777 under umask 022 would come out as 01755; chmod restores
    // the requested bits.
    if (::chmod(path.constData(), mode) != 0)
        return ZrWindowsError::fromErrno(errno);
    return ZrWindowsError::Success;
}

// Creates the missing folders of a path; the intermediate ones get intermediateMode.
uint32_t makePath(const QString &path, mode_t intermediateMode, mode_t mode)
{
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // "/a/b" is built up as "/a" and "/a/b", a relative "a/b" as "./a" and "./a/b".
    QString current = clean.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral(".");
    for (int i = 0; i < parts.size(); ++i) {
        current += QLatin1Char('/') + parts[i];
        const QByteArray native = QFile::encodeName(current);
        struct stat st;
        if (::stat(native.constData(), &st) == 0) {
            // stat follows links, so a link to a folder is accepted, while a plain file in the way
            // ends the walk.
            if (!S_ISDIR(st.st_mode))
                return ZrWindowsError::PathNotFound;
            continue;
        }
        if (const uint32_t code = makeDirectory(native, i + 1 == parts.size() ? mode : intermediateMode))
            return code;
    }
    return ZrWindowsError::Success;
}

// Without a slash the name cannot leave the folder, and the leading dot is reserved for the
// temporary files.
bool validName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'));
}

QString documentPath(const QString &directory, const QString &name)
{
    return directory + QLatin1Char('/') + name + QStringLiteral(".json");
}

uint32_t readDocument(const QString &path, QJsonObject *document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Saved at once, since the exists() call may change errno. A missing file is no error but
        // an empty document, from which the first update starts.
        const int error = errno;
        if (!file.exists()) {
            *document = QJsonObject();
            return ZrWindowsError::Success;
        }
        return error ? ZrWindowsError::fromErrno(error) : uint32_t(ZrWindowsError::AccessDenied);
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        return ZrWindowsError::InvalidData;
    *document = json.object();
    return ZrWindowsError::Success;
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Sole owner of a descriptor, with -1 for none. Copying is forbidden because two owners would
// close the same number twice, and the second close could hit a file opened since.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Writes the document beside the old one and renames it into place. A crash before the
// rename leaves a stray temporary file, which the next writer removes under the lock.
uint32_t commitDocument(ZrStateStore::Scope scope, const QString &directory, const QString &name,
                        const QJsonObject &document)
{
    // mkostemp writes the chosen name into this buffer, so from then on tempPath is the real file.
    // The dot and the six characters at the end must match the pattern in
    // removeStrayTemporaries().
    QByteArray tempPath = QFile::encodeName(directory + QStringLiteral("/.") + name + QStringLiteral(".json.XXXXXX"));
    FileDescriptor fd(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return ZrWindowsError::fromErrno(errno);
    const QByteArray data = QJsonDocument(document).toJson(QJsonDocument::Indented);
    // mkostemp creates the file with 0600, too narrow for a machine document others have to read.
    // The data is synced before the rename, otherwise a crash could leave the new name on an
    // incomplete file.
    if (::fchmod(fd.get(), fileMode(scope)) != 0 || !writeAll(fd.get(), data) || ::fsync(fd.get()) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(tempPath.constData());
        return ZrWindowsError::fromErrno(error);
    }
    fd.reset();
    if (const ZrStateStorePrivate::Hook hook = s_beforeRename.load())
        hook();
    const QByteArray target = QFile::encodeName(documentPath(directory, name));
    if (::rename(tempPath.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(tempPath.constData());
        return ZrWindowsError::fromErrno(error);
    }
    // The rename itself must reach the disk too.
    FileDescriptor dir(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new document is already in place, so a folder that cannot be opened or synced does not
    // change the result.
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return ZrWindowsError::Success;
}

// Call this only under the document's lock: the pattern also matches a file that another writer is
// still filling, such as ".shares.json.a1B2c3" for "shares".
void removeStrayTemporaries(const QString &directory, const QString &name)
{
    const QStringList strays = QDir(directory).entryList(
        {QStringLiteral(".") + name + QStringLiteral(".json.??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &stray : strays)
        ::unlink(QFile::encodeName(directory + QLatin1Char('/') + stray).constData());
}

} // namespace

void ZrStateStorePrivate::setBeforeRenameHook(Hook hook)
{
    s_beforeRename.store(hook);
}

QString ZrStateStore::directory(Scope scope)
{
    // Only computes the path and creates nothing. With the root set to "/tmp/t", effective user
    // 1000 gets "/tmp/t/users/1000".
    const QString root = platformRoot();
    if (!root.isEmpty()) {
        if (scope == Machine)
            return QDir::cleanPath(root + QStringLiteral("/machine"));
        return QDir::cleanPath(root + QStringLiteral("/users/") + QString::number(::geteuid()));
    }
    if (scope == Machine)
        return QStringLiteral("/var/lib/zr-platform");
    QString dataHome = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    // The XDG rules ignore a relative value.
    if (dataHome.isEmpty() || !dataHome.startsWith(QLatin1Char('/')))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/zr-platform"));
}

uint32_t ZrStateStore::ensureDirectory(Scope scope)
{
    const QString dir = directory(scope);
    const QString root = platformRoot();
    // users/ has to be made first; as an intermediate folder of the second call it would get 0755
    // and keep other users from adding theirs.
    if (!root.isEmpty() && scope == User) {
        // Every user makes a folder of its own below users/, which is shared like /tmp.
        if (const uint32_t code = makePath(root + QStringLiteral("/users"), 0755, 01777))
            return code;
        return makePath(dir, 0755, 0700);
    }
    return makePath(dir, scope == Machine ? 0755 : 0700, directoryMode(scope));
}

// Climbs to the nearest existing folder, because that is where update() would begin to create: if
// "/var/lib/zr-platform" is missing, "/var/lib" is tested. Making entries takes both write and
// search permission, and eaccess checks them for the effective user.
bool ZrStateStore::isWritable(Scope scope)
{
    QString path = directory(scope);
    for (;;) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st;
        if (::stat(native.constData(), &st) == 0)
            return ::eaccess(native.constData(), W_OK | X_OK) == 0;
        const QString parent = QFileInfo(path).path();
        // The top of the path is its own parent, which ends the climb.
        if (parent == path)
            return false;
        path = parent;
    }
}

uint32_t ZrStateStore::read(Scope scope, const QString &name, QJsonObject *document)
{
    if (!validName(name) || !document)
        return ZrWindowsError::InvalidParameter;
    return readDocument(documentPath(directory(scope), name), document);
}

// The callback must not update the same document again: flock belongs to the open file, so the
// inner call would wait for the outer one without end.
uint32_t ZrStateStore::update(Scope scope, const QString &name, const Change &change)
{
    if (!validName(name) || !change)
        return ZrWindowsError::InvalidParameter;
    if (const uint32_t code = ensureDirectory(scope))
        return code;
    const QString dir = directory(scope);
    // The document itself cannot serve as the lock, since each commit replaces it by rename and a
    // lock on the old file would no longer keep the next writer out.
    const QByteArray lockPath = QFile::encodeName(dir + QLatin1Char('/') + name + QStringLiteral(".lock"));
    FileDescriptor lock(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, fileMode(scope)));
    if (lock.get() < 0)
        return ZrWindowsError::fromErrno(errno);
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return ZrWindowsError::fromErrno(errno);
    }
    // The lock is released when its descriptor closes.
    removeStrayTemporaries(dir, name);

    // Read only once the lock is held, so that the change builds on the last writer's result.
    QJsonObject document;
    if (const uint32_t code = readDocument(documentPath(dir, name), &document))
        return code;
    const QJsonObject before = document;
    // Any code from the callback is passed on before something is written, so a refused change
    // leaves the file untouched.
    if (const uint32_t code = change(document))
        return code;
    // An unchanged document saves the rewrite and both syncs.
    if (document == before)
        return ZrWindowsError::Success;
    return commitDocument(scope, dir, name, document);
}
