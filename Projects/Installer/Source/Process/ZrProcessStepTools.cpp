/*
 * Builds quoted command lines, edits one firebird.conf setting, checks the shape of registry
 * entries, and judges and carries out removals. The refusal functions compare a path, both as
 * written and with links resolved, against protected and permitted folders; they answer with a
 * reason, or an empty string when removal may go ahead. They delete nothing, and the removal
 * functions do not call them, so a caller has to ask first. Removing a tree walks it twice, files
 * before folders, so that the folders are empty when their turn comes.
 */
#include "ZrProcessStepTools.h"

#include "ZrLogger.h"

#include <ZrStateStore.h>
#include <ZrSystemInfo.h>
#include <ZrVolumes.h>
#include <ZrWindowsError.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fts.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

const char *const kRemoveLabel = "ZrBaseProcessPage::removeDirTree";

bool needsQuotes(const QString &argument)
{
    // Without quotes an empty argument would vanish from the command line and shift those after
    // it.
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\v')
            || c == QLatin1Char('"'))
            return true;
    }
    return false;
}

QString quotedArgument(const QString &argument)
{
    if (!needsQuotes(argument))
        return argument;
    QString text = QStringLiteral("\"");
    // A run of backslashes is held back until the next character shows whether it must be doubled.
    // For a\"b the run is 1, so 2 * 1 + 1 = 3 backslashes come before the quote; in a\b c the
    // single one is written as it is.
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        // Backslashes count only in front of a quote: 2n + 1 of them give n and the quote.
        text += QString(c == QLatin1Char('"') ? backslashes * 2 + 1 : backslashes, QLatin1Char('\\'));
        text += c;
        backslashes = 0;
    }
    text += QString(backslashes * 2, QLatin1Char('\\'));
    text += QLatin1Char('"');
    return text;
}

// Being [[noreturn]], it also ends the error cases in walkTree, which have no break of their own.
[[noreturn]] void throwWalkError(const std::string &path, int error)
{
    throw std::filesystem::filesystem_error("removing a folder tree", std::filesystem::path(path),
                                            std::error_code(error, std::generic_category()));
}

// The entries of the tree (the root included) that the filter keeps, in listing order.
template <typename Keep>
std::vector<std::string> walkTree(const std::string &root, Keep keep)
{
    std::vector<std::string> found;
    // fts_open takes writable strings, so it gets a copy of the root.
    std::string rootCopy = root;
    char *roots[] = {rootCopy.data(), nullptr};
    // FTS_PHYSICAL reports links themselves instead of following them, which keeps the walk inside
    // the tree. FTS_NOCHDIR leaves the working directory of the process alone. With FTS_NOSTAT
    // files may arrive without a known type, so filters should ask only whether an entry is a
    // folder.
    FTS *tree = ::fts_open(roots, FTS_PHYSICAL | FTS_NOCHDIR | FTS_NOSTAT, nullptr);
    if (!tree)
        throwWalkError(root, errno);
    // Closes the walk on every way out, the throws included.
    struct Closer
    {
        FTS *tree;
        ~Closer() { ::fts_close(tree); }
    } closer{tree};
    // fts_read returns null both at the end and on failure; only errno tells them apart, so it has
    // to be zero before each call.
    errno = 0;
    while (FTSENT *entry = ::fts_read(tree)) {
        switch (entry->fts_info) {
        case FTS_DNR:
        case FTS_ERR:
            throwWalkError(entry->fts_path, entry->fts_errno);
        case FTS_NS:
            if (entry->fts_errno == ENOENT)
                break; // vanished meanwhile
            throwWalkError(entry->fts_path, entry->fts_errno);
        case FTS_DC:
        // A folder comes a second time, as FTS_DP, after its contents. It was already offered as
        // FTS_D, and the file filter would take this second visit for something that is no folder.
        case FTS_DP:
            break;
        default:
            if (keep(entry))
                found.emplace_back(entry->fts_path, entry->fts_pathlen);
        }
        errno = 0;
    }
    if (errno != 0)
        throwWalkError(root, errno);
    return found;
}

bool isDirectoryEntry(const FTSENT *entry)
{
    return entry->fts_info == FTS_D;
}

void logRemovalError(const std::string &path, int error)
{
    ZR_LOG(s_logger, ZrLogger::Critical, kRemoveLabel, QStringLiteral("error while removing \"%1\": %2"),
           QFile::decodeName(path.c_str()), ZrWindowsError::fromErrno(error));
}

// A path and, where it exists, the same place with its links resolved.
QStringList placesOf(const QString &path)
{
    QStringList places{QDir::cleanPath(path)};
    // canonicalFilePath() is empty for a path that does not exist, which then has only its written
    // form.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != places.first())
        places.append(canonical);
    return places;
}

// Gathers each folder as written and as resolved, so that a candidate is recognised by either
// spelling.
QStringList protectedFolders()
{
    QStringList folders;
    // Program files (and x86), common data, documents, desktops, start menus and programs,
    // per-user data and the profile.
    for (const int csidl : {38, 42, 35, 46, 5, 25, 16, 0, 11, 22, 2, 23, 26, 28, 40}) {
        if (const std::optional<QString> folder = ZrSystemInfo::specialFolder(csidl); folder && !folder->isEmpty())
            folders += placesOf(*folder);
    }
    folders += placesOf(QDir::tempPath());
    folders += placesOf(QStringLiteral("/tmp"));
    folders += placesOf(QStringLiteral("/var/tmp"));
    folders += placesOf(ZrStateStore::directory(ZrStateStore::Machine));
    folders += placesOf(ZrStateStore::directory(ZrStateStore::User));
    folders += placesOf(QDir::homePath());
    ::setpwent();
    // Takes the home folders of all accounts the system lists, not just the current user's.
    // getpwent keeps one position for the whole process, so nothing else may walk the accounts at
    // the same time.
    while (const passwd *user = ::getpwent()) {
        if (user->pw_dir && *user->pw_dir)
            folders += placesOf(QFile::decodeName(user->pw_dir));
    }
    ::endpwent();
    folders.removeDuplicates();
    return folders;
}

bool isSameOrParent(const QString &candidate, const QString &folder)
{
    if (candidate == folder)
        return true;
    // The slash keeps /opt/app from counting as a parent of /opt/apple. The root already ends in
    // one and gets no second.
    const QString prefix = candidate.endsWith(QLatin1Char('/')) ? candidate : candidate + QLatin1Char('/');
    return folder.startsWith(prefix);
}

// The place of a path as written and with the folders above it resolved, its own name kept
// (a link stays a link).
QStringList placesByParent(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    QStringList places{cleaned};
    const QFileInfo info(cleaned);
    const QString parent = QFileInfo(info.path()).canonicalFilePath();
    if (!parent.isEmpty()) {
        // If /opt/link leads to /data, the path /opt/link/app gives /opt/link/app and /data/app.
        // Resolving the last name as well would judge a link by its target.
        const QString resolved = QDir::cleanPath(parent + QLatin1Char('/') + info.fileName());
        if (resolved != cleaned)
            places.append(resolved);
    }
    return places;
}

// The root, every folder directly in it and the direct children of the system's folders.
// Installations live in /opt/<name> and /var/lib/<name>, so those two keep their children.
bool isSystemFolder(const QString &cleaned)
{
    // /opt has one part and is a system folder; /usr/share has two and is one because of usr;
    // /opt/app has two and is not; /var/lib/app has three and is not.
    const QStringList parts = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() <= 1)
        return true;
    if (parts.size() > 2)
        return false;
    static const QStringList withChildren{
        QStringLiteral("bin"),  QStringLiteral("boot"), QStringLiteral("dev"), QStringLiteral("etc"),
        QStringLiteral("home"), QStringLiteral("proc"), QStringLiteral("root"), QStringLiteral("run"),
        QStringLiteral("sbin"), QStringLiteral("srv"),  QStringLiteral("sys"), QStringLiteral("tmp"),
        QStringLiteral("usr"),  QStringLiteral("var")};
    const QString &top = parts.first();
    // The prefix also covers lib32, lib64 and the like.
    return withChildren.contains(top) || top.startsWith(QLatin1String("lib"));
}

// Every place is one of the folders' places or below one.
bool liesWithin(const QStringList &places, const QStringList &folders)
{
    QStringList roots;
    for (const QString &folder : folders) {
        // Empty and relative entries permit nothing. If no usable folder is left, any_of has no
        // roots to match and every place is refused.
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            continue;
        roots += placesByParent(folder);
        roots += placesOf(folder);
    }
    // all_of is true for an empty list, so callers must pass at least one place.
    return std::all_of(places.cbegin(), places.cend(), [&roots](const QString &place) {
        return std::any_of(roots.cbegin(), roots.cend(),
                           [&place](const QString &root) { return isSameOrParent(root, place); });
    });
}

QStringList specialFolderPlaces(std::initializer_list<int> csidls)
{
    QStringList places;
    for (const int csidl : csidls) {
        if (const std::optional<QString> folder = ZrSystemInfo::specialFolder(csidl); folder && !folder->isEmpty())
            places += placesOf(*folder);
    }
    return places;
}

// Programs and start menu of the user and of all users.
QStringList startMenuFolders()
{
    return specialFolderPlaces({2, 11, 22, 23});
}

// The same and the desktops of the user and of all users.
QStringList linkFolders()
{
    return startMenuFolders() + specialFolderPlaces({0, 16, 25});
}

} // namespace

namespace ZrProcessStepTools {

QString commandLine(const QStringList &programAndArguments)
{
    if (programAndArguments.isEmpty() || programAndArguments.first().contains(QLatin1Char('"')))
        return QString();
    // A program /opt/a b/x with an empty argument and -p becomes "/opt/a b/x" "" -p.
    QString text = QLatin1Char('"') + programAndArguments.first() + QLatin1Char('"');
    for (int i = 1; i < programAndArguments.size(); ++i)
        text += QLatin1Char(' ') + quotedArgument(programAndArguments.at(i));
    return text;
}

QByteArray applyRelaxedAliasChecking(const QByteArray &bytes)
{
    static const QRegularExpression setting(QStringLiteral("^RelaxedAliasChecking\\s*=\\s*1$"));
    static const QRegularExpression comment(QStringLiteral("^#\\s*RelaxedAliasChecking\\s*(?:=\\s*[10]\\s*)$"));
    static const QString line = QStringLiteral("RelaxedAliasChecking = 1");

    // Latin-1 keeps every byte of the file as it was.
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    bool matched = false;
    for (QString &text : lines) {
        // Trimming happens before the check for a match, so later lines are trimmed too. It also
        // takes the carriage return off Windows line ends, which the patterns and the joining
        // below count on.
        text = text.trimmed();
        if (matched)
            continue;
        if (setting.match(text).hasMatch()) {
            matched = true;
        } else if (comment.match(text).hasMatch()) {
            text = line;
            matched = true;
        }
    }
    // A file ending in a line feed splits into a last empty line, so "a\n" becomes "a", an empty
    // line and the setting, with no line feed after it.
    if (!matched)
        lines.append(line);
    return lines.join(QLatin1Char('\n')).toLatin1();
}

// The first reason found is returned. The tests on the path alone come first, and permission by
// installationFolders comes last, so a listed folder still cannot override the protections before
// it.
QString removalRefusal(const QString &path, const QStringList &installationFolders)
{
    if (path.isEmpty())
        return QStringLiteral("the path is empty");
    if (QDir::isRelativePath(path))
        return QStringLiteral("the path is relative");
    const QString cleaned = QDir::cleanPath(path);
    if (cleaned == QLatin1String("/"))
        return QStringLiteral("it is the root of the file system");

    const QFileInfo info(cleaned);
    const QStringList candidates = placesByParent(cleaned);
    for (const QString &candidate : candidates) {
        if (isSystemFolder(candidate))
            return QStringLiteral("it is a folder of the system (\"%1\")").arg(candidate);
    }
    // A link is left out because removing it touches neither its target nor what is mounted there.
    if (!info.isSymLink() && info.isDir()) {
        const QString canonical = info.canonicalFilePath();
        // The path is a mount point itself only if the mount it belongs to begins exactly there.
        const std::optional<ZrVolumes::ZrMount> mount = ZrVolumes::mountOf(canonical);
        if (!canonical.isEmpty() && mount && mount->mountPoint == canonical)
            return QStringLiteral("it is a mount point");
    }
    for (const QString &folder : protectedFolders()) {
        for (const QString &candidate : candidates) {
            // The candidate is tested as the parent, not the child: /home/a is refused because it
            // holds a home folder, while /home/a/app passes this test.
            if (isSameOrParent(candidate, folder))
                return QStringLiteral("it holds the folder \"%1\"").arg(folder);
        }
    }
    // Both spellings must lie within the installation, so a path that leads out of it through a
    // linked parent folder is refused.
    if (!liesWithin(candidates, installationFolders))
        return QStringLiteral("it is not a folder of the installation");
    return QString();
}

QString linkRemovalRefusal(const QString &path, const QStringList &ownFolders)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return QStringLiteral("the path is empty or relative");
    const QString cleaned = QDir::cleanPath(path);
    struct stat status {};
    // lstat looks at the link itself, so one whose target is gone can still be judged. A path that
    // does not exist ends here with a refusal.
    if (::lstat(QFile::encodeName(cleaned).constData(), &status) != 0)
        return QStringLiteral("it cannot be read: error %1").arg(ZrWindowsError::fromErrno(errno));
    const QString parent = QFileInfo(QFileInfo(cleaned).path()).canonicalFilePath();

    if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
        // The link itself goes, never what it leads to.
        if (cleaned.endsWith(QLatin1String(".desktop")) && !parent.isEmpty() && liesWithin({parent}, linkFolders()))
            return QString();
        return QStringLiteral("it is no .desktop file in a desktop or start-menu folder");
    }
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("it is no file, link or folder");
    const QStringList menus = startMenuFolders();
    // Only a direct child of a start-menu folder qualifies. The menus stand in as the
    // installation's folders, so the last test of removalRefusal passes while its system, mount
    // and protected-folder tests still apply.
    if (!parent.isEmpty() && menus.contains(parent))
        return removalRefusal(cleaned, menus);
    for (const QString &folder : ownFolders) {
        // An own folder must match exactly; something below it does not count. It is passed as its
        // own installation folder, again leaving the other tests in force.
        if (!folder.isEmpty() && QDir::cleanPath(folder) == cleaned)
            return removalRefusal(cleaned, {cleaned});
    }
    return QStringLiteral("it is no folder the installer makes");
}

bool removeFileAsking(const QString &path, const RetryQuestion &askRetry)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 1;; ++attempt) {
        // ENOENT counts as success because the file is gone, whoever removed it.
        if (::unlink(name.constData()) == 0 || errno == ENOENT)
            return true;
        // Saved at once, since later calls may change errno.
        const int error = errno;
        logRemovalError(name.toStdString(), error);
        // The third failure ends the loop before the question is put, so the user is asked at most
        // twice per file. An empty question means a single attempt.
        if (attempt >= 3 || !askRetry || !askRetry(path)) {
            ZR_LOG(s_logger, ZrLogger::Critical, kRemoveLabel, QStringLiteral("file left: \"%1\""), path);
            return false;
        }
    }
}

RemoveTreeResult removeTree(const QString &path, const RetryQuestion &askRetry, int retryBudget,
                            std::chrono::milliseconds pause)
{
    RemoveTreeResult result;
    const std::string root = QFile::encodeName(path).toStdString();
    struct stat status {};
    // A path that does not exist throws here as well, so callers check for it first or catch the
    // exception.
    if (::lstat(root.c_str(), &status) != 0)
        throwWalkError(root, errno);
    if (!S_ISDIR(status.st_mode)) {
        if (!removeFileAsking(path, askRetry))
            result.filesLeft.append(path);
        return result;
    }

    // Links and everything else that is no folder of its own go with the files.
    for (const std::string &file : walkTree(root, [](const FTSENT *entry) { return !isDirectoryEntry(entry); })) {
        const QString name = QFile::decodeName(file.c_str());
        if (!removeFileAsking(name, askRetry))
            result.filesLeft.append(name);
    }

    // A second walk, made after the files are gone. A file that stayed does not stop it; the
    // folder holding it fails at rmdir and is reported.
    std::vector<std::string> directories = walkTree(root, isDirectoryEntry);
    // A folder sorts before everything inside it, so the back of the list goes first.
    std::sort(directories.begin(), directories.end());
    std::deque<std::string> pending(directories.begin(), directories.end());
    while (!pending.empty()) {
        // The back holds the last in sort order, so /a/b is taken before /a.
        std::string directory = std::move(pending.back());
        pending.pop_back();
        if (::rmdir(directory.c_str()) == 0 || errno == ENOENT)
            continue;
        logRemovalError(directory, errno);
        if (retryBudget > 0) {
            --retryBudget;
            // A failed folder goes to the front and is tried again after all others still waiting.
            // The budget is shared by the whole tree: the defaults allow 500 pauses of 100 ms,
            // about 50 seconds, and after that each failure is recorded and not tried again.
            pending.push_front(std::move(directory));
            std::this_thread::sleep_for(pause);
        } else {
            result.directoriesLeft.append(QFile::decodeName(directory.c_str()));
        }
    }
    if (!result.filesLeft.isEmpty() || !result.directoriesLeft.isEmpty()) {
        ZR_LOG(s_logger, ZrLogger::Critical, kRemoveLabel, QStringLiteral("left below \"%1\": files %2, folders %3"),
               path, result.filesLeft.join(QStringLiteral(", ")), result.directoriesLeft.join(QStringLiteral(", ")));
    }
    return result;
}

bool isRecordedRegistryKeyShape(const QString &entry)
{
    // A permitted place for an entry: the hive and the path below it, after which exactly one name
    // must follow.
    struct Shape
    {
        const char *root;
        const char *prefix;
    };
    static const Shape shapes[] = {
        {"HKEY_LOCAL_MACHINE\\", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"},
        {"HKEY_LOCAL_MACHINE\\", "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\"},
        {"HKEY_LOCAL_MACHINE\\", "Software\\Classes\\"},
        {"HKEY_CLASSES_ROOT\\", ""},
    };
    for (const Shape &shape : shapes) {
        const QString root = QLatin1String(shape.root);
        const QString prefix = QLatin1String(shape.prefix);
        if (!entry.startsWith(root))
            continue;
        const QString rest = entry.mid(root.size());
        // Another shape may share the same root, so a mismatch moves on to the next one instead of
        // refusing.
        if (!rest.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString name = rest.mid(prefix.size());
        // HKEY_LOCAL_MACHINE\Software\Classes\App leaves "App" and is accepted; with \shell added
        // the name holds a backslash and is not. An empty name would stand for the shared parent
        // key itself.
        if (!name.isEmpty() && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".")
            && name != QLatin1String(".."))
            return true;
    }
    return false;
}

} // namespace ZrProcessStepTools
