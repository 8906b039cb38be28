/*
 * Offers Windows-style system helpers on a POSIX system: starting programs and documents, looking
 * up processes, reading installation and restart state from the registry store, and handling the
 * environment and file ownership. Starting goes from ExecuteProgram through findProgram or the
 * desktop opener to start, which either waits for the child or detaches it. Failures take two
 * forms: some functions throw a runtime_error carrying the text of SysErrorMessage, while the
 * plain queries answer with false, 0 or a null string.
 */
#include "ZrSystemHelpers.h"

#include "ZrRegistry.h"

#include <ZrAccessControl.h>
#include <ZrWindowsCommandLine.h>
#include <ZrLogger.h>
#include <ZrProcessTable.h>
#include <ZrRegistryStore.h>
#include <ZrWindowsError.h>

#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVector>

#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <stdexcept>
#include <thread>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

// Used when a document or address cannot be opened because xdg-open is not found or the verb is
// something other than "open".
constexpr uint32_t ErrorNoAssociation = 1155;

[[noreturn]] void throwText(const QString &text)
{
    throw std::runtime_error(text.toLocal8Bit().toStdString());
}

// The arguments of a parameter text, split as a Windows program splits its command line.
QStringList splitParameters(const QString &parameters)
{
    // The splitter reads a program name first; a placeholder takes that place.
    const std::optional<QStringList> pieces = ZrWindowsCommandLine::split(QStringLiteral("p ") + parameters);
    // A text that cannot be split counts as no arguments, so the program is still started.
    if (!pieces || pieces->isEmpty())
        return {};
    // Drops the placeholder: the parameters a "b c" are split as p, a and b c, and the last two
    // remain.
    return pieces->mid(1);
}

// A name with a slash, or one that exists relative to the working folder, is taken as that file
// and PATH is not searched. If it is not an executable file the result is empty, which lets
// ExecuteProgram treat it as a document or folder.
QString findProgram(const QString &file)
{
    const QFileInfo info(file);
    if (file.contains(QLatin1Char('/')) || info.exists())
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    return QStandardPaths::findExecutable(file);
}

bool looksLikeUrl(const QString &file)
{
    const QUrl url(file, QUrl::StrictMode);
    // A one-letter scheme is a drive, not an address: "C:/x" parses with the scheme "c".
    return url.isValid() && url.scheme().size() > 1;
}

// Starts the program and waits for its end; the Windows error code of a failed start.
uint32_t runAndWait(const QString &program, const QStringList &arguments)
{
    // Owns the encoded texts that argv points into, so it must stay alive and unchanged until the
    // spawn call returns.
    QVector<QByteArray> storage;
    storage.reserve(arguments.size() + 1);
    storage.append(QFile::encodeName(program));
    for (const QString &argument : arguments)
        storage.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &piece : storage)
        argv.push_back(piece.data());
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn does not search PATH, so the program has to be a path, as findProgram delivers
    // it.
    const int rc = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return ZrWindowsError::fromErrno(rc);
    int status = 0;
    // A signal can interrupt the wait, which is then repeated. The exit status is not evaluated:
    // Success means that the program was started, whatever code it ended with.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ZrWindowsError::Success;
}

uint32_t start(const QString &program, const QStringList &arguments, bool wait)
{
    if (wait)
        return runAndWait(program, arguments);
    // Detached, so no child is left for this process to reap.
    return QProcess::startDetached(program, arguments) ? uint32_t(ZrWindowsError::Success)
                                                        : uint32_t(ZrWindowsError::AccessDenied);
}

// Leaves *value untouched when the entry is missing or is not a REG_DWORD.
bool readDword(const QString &path, const QString &name, quint32 *value)
{
    const ZrIRegistry::IRegValue read =
        ZrRegistry::read(path, name, ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
    if (!read.value.isValid() || read.type != ZrIRegistry::REG_DWORD)
        return false;
    *value = read.value.toUInt();
    return true;
}

// Requires the value 1 exactly; a missing entry, another type or another number counts as not
// installed.
bool installFlagSet(const QString &path, const QString &name = QStringLiteral("Install"))
{
    quint32 value = 0;
    return readDword(path, name, &value) && value == 1;
}

// Compares four components from the left, and the first difference decides. Against 3.0.4506.26,
// an installed "3.0.4506.30" passes because 30 is greater than 26, while "3.0" fails because its
// missing third component reads 0. The required list must hold at least four numbers.
bool versionAtLeast(const QString &path, const QVector<int> &required)
{
    const ZrIRegistry::IRegValue read =
        ZrRegistry::read(path, QStringLiteral("Version"), ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
    const QStringList parts = read.value.toString().left(130).split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        // As _wtoi: leading digits, 0 when there are none.
        const QString part = i < parts.size() ? parts.at(i).trimmed() : QString();
        int digits = 0;
        while (digits < part.size() && (part.at(digits).isDigit() || (digits == 0 && part.at(0) == QLatin1Char('-'))))
            ++digits;
        const int installed = part.left(digits).toInt();
        if (installed != required.at(i))
            return installed > required.at(i);
    }
    return true;
}

const QString kNdp = QStringLiteral("Software\\Microsoft\\NET Framework Setup\\NDP\\");

bool dotNet20()
{
    return installFlagSet(kNdp + QStringLiteral("v2.0.50727"));
}

// Needs 2.0 as well, and the check for 3.5 builds on this one, so a missing 2.0 makes all three
// report false.
bool dotNet30()
{
    const QString setup = kNdp + QStringLiteral("v3.0\\Setup");
    return dotNet20() && installFlagSet(setup, QStringLiteral("InstallSuccess")) && versionAtLeast(setup, {3, 0, 4506, 26});
}

// A missing registry value arrives as an invalid variant, reads as empty text and gives false.
bool hasNonBlankText(const QVariant &value)
{
    if (value.type() == QVariant::StringList) {
        // Every entry of a multi-string counts, not only a list of one.
        for (const QString &entry : value.toStringList()) {
            if (!entry.trimmed().isEmpty())
                return true;
        }
        return false;
    }
    return !value.toString().trimmed().isEmpty();
}

} // namespace

// Tries the file as a program first, then as something for the desktop's handler. A failure sets
// the last error and throws, so false is never returned. The parameters reach programs but not the
// handler, and the verb matters just for the handler.
bool ExecuteProgram(const QString &file, const QString &verb, const QString &parameters, unsigned long mask)
{
    // Clears the code of an earlier call, so that a success does not leave an old error behind.
    ZrWindowsError::setLastError(ZrWindowsError::Success);
    // This is the one mask bit that is looked at. It makes the call block until the child ends;
    // for a document the child is xdg-open, not the application it opens.
    const bool wait = (mask & ZR_SEE_MASK_NOCLOSEPROCESS) != 0;

    uint32_t code = ZrWindowsError::Success;
    const QString program = file.isEmpty() ? QString() : findProgram(file);
    if (!program.isEmpty()) {
        code = start(program, splitParameters(parameters), wait);
    } else if (!file.isEmpty() && (QFileInfo::exists(file) || looksLikeUrl(file))) {
        // Documents, folders and addresses go to the desktop's handler, which knows only "open".
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty() || !(verb.isEmpty() || verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0))
            code = ErrorNoAssociation;
        else
            code = start(opener, {file}, wait);
    } else {
        code = ZrWindowsError::FileNotFound;
    }

    if (code != ZrWindowsError::Success) {
        ZrWindowsError::setLastError(code);
        ZR_LOG(s_logger, ZrLogger::Warning, "ExecuteProgram", "Start failed. File: %1, Verb: %2, Error: %3", file, verb,
               code);
        throwText(SysErrorMessage(static_cast<int>(code)));
    }
    return true;
}

bool OpenFileInProgram(const QString &file, const QString &verb, const QString &parameters)
{
    // The empty mask means that the call does not wait for the program; failures throw as in
    // ExecuteProgram.
    return ExecuteProgram(file, verb, parameters, 0);
}

// Compares the whole name case-sensitively and returns the first match when several processes
// share it; 0 means none was found.
unsigned long FindProcessId(const std::wstring &executableName)
{
    const QString name = QString::fromStdWString(executableName);
    for (const ZrProcessTable::ZrProcessEntry &entry : ZrProcessTable::processes()) {
        if (entry.name == name)
            return entry.processId;
    }
    return 0;
}

bool IsOperationSystem64Bit()
{
    struct utsname info;
    if (::uname(&info) != 0)
        return false;
    const QByteArray machine(info.machine);
    // Names such as x86_64 and aarch64 end in 64; s390x is a 64-bit machine whose name does not.
    return machine.endsWith("64") || machine == "s390x";
}

int HasAdminPrivileges()
{
    // The effective user counts, so a program started through sudo has the privileges.
    return ::geteuid() == 0 ? 1 : 0;
}

// Counts a login over SSH as the remote session; one non-empty variable is enough.
bool IsTerminalServerSession()
{
    return !qEnvironmentVariableIsEmpty("SSH_CONNECTION") || !qEnvironmentVariableIsEmpty("SSH_CLIENT")
           || !qEnvironmentVariableIsEmpty("SSH_TTY");
}

bool ZrIsWindows8Point1OrGreater()
{
    return true;
}

bool ZrIsWindowsServerOS()
{
    return false;
}

// Version 1.0 is recognised by the mere presence of its policy value, whatever its type. The later
// versions need an install flag of 1, and from 3.0 on also a minimum version number.
bool IsDotNetFrameworkInstalled(ZrDotNetVersion version)
{
    switch (version) {
    case ZrDotNet10:
        return ZrRegistry::read(QStringLiteral("Software\\Microsoft\\.NETFramework\\Policy\\v1.0"), QStringLiteral("3705"),
                                ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ)
            .value.isValid();
    case ZrDotNet11:
        return installFlagSet(kNdp + QStringLiteral("v1.1.4322"));
    case ZrDotNet20:
        return dotNet20();
    case ZrDotNet30:
        return dotNet30();
    case ZrDotNet35: {
        const QString key = kNdp + QStringLiteral("v3.5");
        return dotNet30() && installFlagSet(key) && versionAtLeast(key, {3, 5, 21022, 8});
    }
    // Client and Full differ just in their key; unlike 3.5, neither depends on an older version
    // being installed.
    case ZrDotNet4Client:
    case ZrDotNet4Full: {
        const QString key = kNdp + (version == ZrDotNet4Client ? QStringLiteral("v4\\Client") : QStringLiteral("v4\\Full"));
        return installFlagSet(key) && versionAtLeast(key, {4, 0, 30319, 0});
    }
    }
    return false;
}

// Checks the signs of a pending restart one after another and stops at the first hit: waiting file
// operations, update flags, then the restart key of Windows Update.
bool MustWindowsRestartedBeforeChangeSystem()
{
    const QString sessionManager = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager");
    for (const QString &name : {QStringLiteral("PendingFileRenameOperations"), QStringLiteral("SetupExecute")}) {
        const ZrIRegistry::IRegValue value =
            ZrRegistry::read(sessionManager, name, ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
        if (hasNonBlankText(value.value))
            return true;
    }
    const ZrIRegistry::IRegValue flags =
        ZrRegistry::read(QStringLiteral("SOFTWARE\\Microsoft\\Updates\\UpdateExeVolatile"), QStringLiteral("Flags"),
                         ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
    // A missing or non-numeric value converts to 0 and so asks for no restart.
    if (flags.value.toLongLong() != 0)
        return true;
    // RegistryKeyExists throws for errors other than a missing key. Such an error is written to
    // the debug output and counts as no restart needed.
    try {
        return RegistryKeyExists(ZrRegistryStore::LocalMachine,
                                 QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto "
                                                "Update\\RebootRequired"),
                                 ZrIRegistry::KEY_READ | ZrIRegistry::KEY_WOW64_64KEY);
    } catch (const std::exception &e) {
        qDebug() << e.what();
        return false;
    }
}

// Opens the key with the requested access just to learn whether it is there. False means not
// found; another failure, such as refused access, throws, because it says nothing about the key's
// existence.
bool RegistryKeyExists(std::uintptr_t root, const QString &subKey, unsigned long access)
{
    ZrRegistryStore::Key key = 0;
    const uint32_t code = ZrRegistryStore::openKey(root, subKey, 0, static_cast<uint32_t>(access), &key);
    if (code == ZrWindowsError::Success) {
        // Closed at once, since the caller gets an answer and no handle.
        ZrRegistryStore::closeKey(key);
        return true;
    }
    if (code == ZrWindowsError::FileNotFound)
        return false;
    throw std::runtime_error(SysErrorMessage(static_cast<int>(code)).toLatin1().toStdString());
}

ZrString GetHostName()
{
    char buffer[256] = {};
    // One byte less than the buffer is offered, so the last zero stays as terminator even when a
    // long name is cut off.
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return ZrString();
    return ZrString(QString::fromLatin1(buffer));
}

// An empty name and an unset variable both give a null string, while a variable set to nothing
// gives an empty one.
QString ZrGetEnvironmentVariable(const QString &name)
{
    if (name.isEmpty())
        return QString();
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

bool ZrSetEnvironmentVariable(const QString &name, const QString &value)
{
    // An "=" separates name and value in the environment, so it cannot be part of a name.
    if (name.isEmpty() || name.contains(QLatin1Char('=')))
        return false;
    return qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
}

ZrString SysErrorMessage(int code)
{
    const char *text = ZrWindowsError::message(static_cast<uint32_t>(code));
    // A code without a known message gives a null string.
    return text ? ZrString(QString::fromUtf8(text)) : ZrString();
}

// Resolves the SID to a local user or group and throws, with the SID or file in the text, when the
// lookup or the change fails.
void TakePossessionOfFile(const QString &file, const QString &sid)
{
    ZrAccessControl::ZrTrustee trustee;
    uint32_t code = ZrAccessControl::lookupSid(sid, &trustee);
    if (code == ZrWindowsError::Success && trustee.kind == ZrAccessControl::ZrTrustee::Others)
        code = ZrAccessControl::ErrorNoneMapped; // no single principal can own a file
    if (code != ZrWindowsError::Success)
        throwText(QStringLiteral("%1\r\nSID: %2").arg(SysErrorMessage(static_cast<int>(code)), sid));

    // A group SID becomes the file's owning group; the owning user stays.
    const QByteArray path = QFile::encodeName(file);
    // An id of -1 tells chown to leave that side alone: for a user with id 1000 the owner becomes
    // 1000 and the group stays.
    const int rc = trustee.kind == ZrAccessControl::ZrTrustee::User
                       ? ::chown(path.constData(), static_cast<uid_t>(trustee.id), static_cast<gid_t>(-1))
                       : ::chown(path.constData(), static_cast<uid_t>(-1), static_cast<gid_t>(trustee.id));
    if (rc != 0)
        throwText(QStringLiteral("%1\r\nFile: %2")
                      .arg(SysErrorMessage(static_cast<int>(ZrWindowsError::fromErrno(errno))), file));
}

void ZrSleep(int milliseconds)
{
    // Zero and negative times return at once.
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
