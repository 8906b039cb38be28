// instsvc: registers the database server of one installation as services of the platform
// layer's service manager, starts, stops and removes them.
//
//   instsvc i[nstall] [-a[uto] | -d[emand]] [-g[uardian]] [-n[ame] NAME]
//   instsvc sta[rt]   [-n[ame] NAME]
//   instsvc sto[p]    [-n[ame] NAME]
//   instsvc r[emove]  [-n[ame] NAME]
//
// The installation's Firebird folder is the folder of this tool, or its parent when the tool
// lies in a "bin" folder; it holds firebird.conf. Installing writes two small launchers into
// it, "firebird" and (with -g) "fbguard", and registers "FirebirdServer"+NAME with the command
// line "\"<folder>/firebird\"" and "FirebirdGuardian"+NAME with "\"<folder>/fbguard\"". The
// server launcher runs Debian's server with FIREBIRD set to the folder and FIREBIRD_LOCK to its
// "lock" subfolder, so the command line alone says everything a service needs. The guardian
// supervises nothing: it depends on the server service and runs alongside it.
//
// Exit code 0 on success; otherwise a message on standard error and 1 (2 for a bad command
// line).

#include "ZrServiceManager.h"
#include "ZrWindowsError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdio>

namespace {

// install() checks that this path is executable, and serverLauncher() writes the same path into
// the script, so a change here reaches new launchers while those already written keep the old
// path.
const char *const kServerBinary = "/usr/sbin/firebird";
// Both launchers carry this text on their second line, and writeLauncher() looks for it before
// replacing a file. If the text changes, launchers written earlier count as foreign and a new
// install into the same folder is refused.
const char *const kLauncherMark = "# Written by instsvc";
// How long start() keeps polling the server after the start call before it counts the start as
// good.
constexpr int kStartCheckMs = 1000;
// The limit lies five seconds beyond the service manager's own stopKillDelayMs, so that waiting
// for a stop does not give up before that delay has passed.
constexpr qint64 kStopWaitMs = ZrServiceManager::stopKillDelayMs + 5000;

enum class Command { Install, Start, Stop, Remove };

// The defaults make a bare "instsvc i" register FirebirdServerDefaultInstance with automatic start
// and no guardian. The guardian and startType fields matter to install() alone; the other commands
// use just the instance name.
struct Options
{
    Command command = Command::Install;
    QString instance = QStringLiteral("DefaultInstance");
    bool guardian = false;
    uint32_t startType = ZrServiceManager::AutoStart;
};

// Thrown wherever a command cannot go on and caught in main(), which prints the message and
// returns exitCode. On the way there the destructors of Service and Manager close their handles.
// The code is 1 unless given; parse() passes 2.
class Failure
{
public:
    explicit Failure(QString message, int exitCode = 1) : message(std::move(message)), exitCode(exitCode) {}
    QString message;
    int exitCode;
};

void say(const QString &text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

// Falls back to the bare number when there is no text for the code, so a failure message always
// names a cause. Trimming keeps white space around the text out of the middle of a message.
QString errorText(uint32_t code)
{
    const char *message = ZrWindowsError::message(code);
    return message ? QString::fromLatin1(message).trimmed() : QStringLiteral("error %1").arg(code);
}

// A word is the command or option when it is a prefix of the full name at least minimum long.
bool matches(const QString &word, const char *full, int minimum)
{
    // The word must be a prefix of the name, not the reverse: "sta" fits "start", while "starts"
    // fits nothing. An empty word would be a prefix of everything; the minimum length, at least 1
    // in the calls here, keeps it out.
    const QString name = QLatin1String(full);
    return word.size() >= minimum && name.startsWith(word, Qt::CaseInsensitive);
}

// Turns the words after the program name into Options or throws with exit code 2, before anything
// is opened or written. Options are read from left to right and a later one overrides an earlier
// one, so "-a -d" ends as demand start.
Options parse(const QStringList &arguments)
{
    const QString usage = QStringLiteral(
        "usage: instsvc i[nstall] [-a[uto] | -d[emand]] [-g[uardian]] [-n[ame] NAME]\n"
        "       instsvc sta[rt] | sto[p] | r[emove] [-n[ame] NAME]");
    if (arguments.isEmpty())
        throw Failure(usage, 2);
    Options options;
    const QString command = arguments.first();
    if (matches(command, "install", 1))
        options.command = Command::Install;
    else if (matches(command, "remove", 1))
        options.command = Command::Remove;
    else if (matches(command, "start", 3))
        options.command = Command::Start;
    else if (matches(command, "stop", 3))
        options.command = Command::Stop;
    else
        throw Failure(QStringLiteral("unknown command \"%1\"\n").arg(command) + usage, 2);

    // Index 0 is the command itself, so the options begin at 1.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString option = arguments[i];
        // The guardian and start type options are accepted for install alone; "stop -g" ends as an
        // unknown option instead of being ignored.
        const bool installing = options.command == Command::Install;
        if (option.startsWith(QLatin1Char('-')) && matches(option.mid(1), "name", 1)) {
            // The increment consumes the name as well, so the loop does not read it as an option.
            // The following word is taken whatever it looks like, even with a leading dash.
            if (++i >= arguments.size())
                throw Failure(QStringLiteral("%1 needs an instance name\n").arg(option) + usage, 2);
            options.instance = arguments[i];
        } else if (installing && option.startsWith(QLatin1Char('-')) && matches(option.mid(1), "guardian", 1)) {
            options.guardian = true;
        } else if (installing && option.startsWith(QLatin1Char('-')) && matches(option.mid(1), "auto", 1)) {
            options.startType = ZrServiceManager::AutoStart;
        } else if (installing && option.startsWith(QLatin1Char('-')) && matches(option.mid(1), "demand", 1)) {
            options.startType = ZrServiceManager::DemandStart;
        } else {
            throw Failure(QStringLiteral("unknown option \"%1\"\n").arg(option) + usage, 2);
        }
    }
    // Reached by an explicitly empty name, as in -n "", since the default is not empty.
    if (options.instance.isEmpty())
        throw Failure(QStringLiteral("the instance name is empty\n") + usage, 2);
    return options;
}

// The name is the sole link between the commands: start, stop and remove find what install
// registered by building the same string again. Changing the prefix would leave existing services
// out of their reach.
QString serverName(const Options &options)
{
    return QStringLiteral("FirebirdServer") + options.instance;
}

QString guardianName(const Options &options)
{
    return QStringLiteral("FirebirdGuardian") + options.instance;
}

// The installation's Firebird folder: where this tool lies, or the parent of its "bin" folder.
QString firebirdFolder(const char *argv0)
{
    // A name without a slash was found through PATH and says nothing about the folder, so the
    // running executable is asked through /proc/self/exe instead, which does resolve links.
    const QString invoked = QFile::decodeName(argv0);
    // As invoked, not resolved: the tool may be a link into the installation.
    const QString program = invoked.contains(QLatin1Char('/')) ? QFileInfo(invoked).absoluteFilePath()
                                                               : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir folder = QFileInfo(program).absoluteDir();
    // The tool's own folder wins over the parent. For /opt/fb/bin/instsvc, /opt/fb/bin is tried
    // first and then, because it is named "bin", /opt/fb.
    if (folder.exists(QStringLiteral("firebird.conf")))
        return folder.absolutePath();
    if (folder.dirName().compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0) {
        QDir parent = folder;
        if (parent.cdUp() && parent.exists(QStringLiteral("firebird.conf")))
            return parent.absolutePath();
    }
    throw Failure(QStringLiteral("no firebird.conf beside %1 or in the folder above it").arg(program));
}

// The script works out its folder from $0 at run time. The cd and pwd turn a relative path into an
// absolute one before FIREBIRD is exported, and the lock folder is created if missing. The final
// exec replaces the shell, so the server keeps the process id that the launcher was started with.
QByteArray serverLauncher()
{
    return QByteArray("#!/bin/sh\n") + kLauncherMark
        + ": runs Debian's Firebird server with the configuration of this folder\n"
          "# (firebird.conf) and a lock folder of its own.\n"
          "dir=$(dirname -- \"$0\")\n"
          "FIREBIRD=$(cd -- \"$dir\" && pwd) || exit 1\n"
          "FIREBIRD_LOCK=$FIREBIRD/lock\n"
          "export FIREBIRD FIREBIRD_LOCK\n"
          "mkdir -p -- \"$FIREBIRD_LOCK\" || exit 1\n"
          "exec "
        + kServerBinary + "\n";
}

// The exec leaves a single sleeping process under the launcher's own process id, which lives until
// it is ended from outside.
QByteArray guardianLauncher()
{
    return QByteArray("#!/bin/sh\n") + kLauncherMark
        + ": the guardian runs alongside the server service, which the service\n"
          "# manager starts before it and stops after it.\n"
          "exec sleep infinity\n";
}

// Writes a launcher; a file of the same name that this tool did not write is left alone.
void writeLauncher(const QString &path, const QByteArray &content)
{
    // A file that cannot be read counts as foreign too, so it is not overwritten. One that carries
    // the mark is replaced, which lets a second instance be installed from the same folder.
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly) || !existing.readAll().contains(kLauncherMark))
            throw Failure(QStringLiteral("%1 exists and was not written by instsvc").arg(path));
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(). If a step fails, the
    // old launcher stays whole, and because the permissions are set before the commit, the new one
    // is executable from the moment it appears.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                | QFileDevice::ExeOther)
        || !file.commit())
        throw Failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// The quotes keep a folder with spaces together as one word of the command line, as in "/opt/my
// db/firebird".
QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// Owns the connection to the service manager for one command. If opening fails the constructor
// throws, so an existing object holds an open handle. The commands declare it before their Service
// objects, which are therefore destroyed, and their handles closed, first.
class Manager
{
public:
    Manager()
    {
        const uint32_t code = ZrServiceManager::openManager(ZrServiceManager::ManagerAllAccess, &m_handle);
        if (code)
            throw Failure(QStringLiteral("cannot open the service manager: %1").arg(errorText(code)));
    }
    ~Manager() { ZrServiceManager::closeHandle(m_handle); }
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;
    ZrServiceManager::Handle handle() const { return m_handle; }

private:
    ZrServiceManager::Handle m_handle = 0;
};

class Service
{
public:
    // An empty object when the service does not exist.
    Service(const Manager &manager, const QString &name) : m_name(name)
    {
        const uint32_t code = ZrServiceManager::openService(manager.handle(), name, ZrServiceManager::ServiceAllAccess, &m_handle);
        // A missing service is an answer, not an error: the handle becomes zero and exists()
        // reports it. Any other code throws, so missing rights are not mistaken for a missing
        // service.
        if (code == ZrWindowsError::ServiceDoesNotExist)
            m_handle = 0;
        else if (code)
            throw Failure(QStringLiteral("cannot open the service %1: %2").arg(name, errorText(code)));
    }
    ~Service()
    {
        if (m_handle)
            ZrServiceManager::closeHandle(m_handle);
    }
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    bool exists() const { return m_handle != 0; }
    const QString &name() const { return m_name; }

    // Needs a service that exists, like start(), stop() and remove(); callers test exists() first.
    ZrServiceManager::ZrServiceStatus status() const
    {
        ZrServiceManager::ZrServiceStatus status;
        if (const uint32_t code = ZrServiceManager::queryStatus(m_handle, &status))
            throw Failure(QStringLiteral("cannot query the service %1: %2").arg(m_name, errorText(code)));
        return status;
    }

    void start()
    {
        const uint32_t code = ZrServiceManager::startService(m_handle);
        // Starting a running service counts as success, so "start" can be repeated, for example to
        // bring up a guardian beside a server that already runs.
        if (code == ZrWindowsError::ServiceAlreadyRunning) {
            say(QStringLiteral("Service \"%1\" is already running.").arg(m_name));
            return;
        }
        if (code)
            throw Failure(QStringLiteral("cannot start the service %1: %2").arg(m_name, errorText(code)));
        say(QStringLiteral("Service \"%1\" successfully started.").arg(m_name));
    }

    void stop()
    {
        ZrServiceManager::ZrServiceStatus status;
        const uint32_t code = ZrServiceManager::controlService(m_handle, ZrServiceManager::ControlStop, &status);
        // A service that is not running is already where the caller wants it, so this returns
        // without a message.
        if (code == ZrWindowsError::ServiceNotActive)
            return;
        if (code)
            throw Failure(QStringLiteral("cannot stop the service %1: %2").arg(m_name, errorText(code)));
        QElapsedTimer elapsed;
        elapsed.start();
        // The stop request may return before the service has ended, so the state is polled every
        // 100 ms until it is Stopped or the limit passes. The local variable "status" hides the
        // method of that name, hence "this->".
        while (this->status().currentState != ZrServiceManager::Stopped) {
            if (elapsed.elapsed() > kStopWaitMs)
                throw Failure(QStringLiteral("the service %1 did not stop in time").arg(m_name));
            QThread::msleep(100);
        }
        say(QStringLiteral("Service \"%1\" successfully stopped.").arg(m_name));
    }

    void remove()
    {
        // stop() returns once the service has stopped and throws otherwise, so a service that will
        // not stop stays registered. One that ends between the query and the stop request is
        // handled there as not active.
        if (status().currentState != ZrServiceManager::Stopped)
            stop();
        if (const uint32_t code = ZrServiceManager::deleteService(m_handle))
            throw Failure(QStringLiteral("cannot remove the service %1: %2").arg(m_name, errorText(code)));
        say(QStringLiteral("Service \"%1\" successfully deleted.").arg(m_name));
    }

    // Removes a service just created, when what belongs to it failed.
    void discard() { ZrServiceManager::deleteService(m_handle); }

private:
    QString m_name;
    ZrServiceManager::Handle m_handle = 0;
};

// Registers a service without starting it. The handle from the creation is closed at once; later
// steps open the service again by name.
void create(const Manager &manager, const QString &name, const QString &displayName, const QString &commandLine,
            uint32_t startType, const QStringList &dependencies)
{
    ZrServiceManager::ZrServiceConfig config;
    config.serviceType = ZrServiceManager::Win32OwnProcess;
    config.startType = startType;
    config.errorControl = 1;
    config.binaryPathName = commandLine;
    config.dependencies = dependencies;
    config.displayName = displayName;
    ZrServiceManager::Handle handle = 0;
    const uint32_t code = ZrServiceManager::createService(manager.handle(), name, config, 0, &handle);
    if (code)
        throw Failure(QStringLiteral("cannot create the service %1: %2").arg(name, errorText(code)));
    ZrServiceManager::closeHandle(handle);
    say(QStringLiteral("Service \"%1\" successfully created.").arg(displayName));
}

// The checks come first and the changes after: server binary, folder, access to the manager and
// free names are settled before a launcher is written or a service created, so a refusal at that
// stage leaves the installation as it was.
void install(const Options &options, const char *argv0)
{
    if (!QFileInfo(QLatin1String(kServerBinary)).isExecutable())
        throw Failure(QStringLiteral("the Firebird server %1 is not installed").arg(QLatin1String(kServerBinary)));
    const QString folder = firebirdFolder(argv0);
    const Manager manager;
    // Both names are checked even without -g, because a guardian left from an earlier installation
    // would otherwise be picked up by start() and stop() as part of this instance.
    for (const QString &name : {serverName(options), guardianName(options)}) {
        if (Service(manager, name).exists())
            throw Failure(QStringLiteral("the service %1 exists already").arg(name));
    }
    const QString server = folder + QStringLiteral("/firebird");
    writeLauncher(server, serverLauncher());
    QString guardian;
    if (options.guardian) {
        guardian = folder + QStringLiteral("/fbguard");
        writeLauncher(guardian, guardianLauncher());
    }

    // With a guardian, the guardian is what starts automatically and the server is its dependency.
    const uint32_t serverStart = options.guardian ? uint32_t(ZrServiceManager::DemandStart) : options.startType;
    // With "-g -a" the server is registered for demand start and the guardian for automatic start;
    // with "-a" alone the server itself starts automatically. The server is created first because
    // the guardian names it as a dependency.
    create(manager, serverName(options), QStringLiteral("Firebird Server - %1").arg(options.instance), quoted(server),
           serverStart, {});
    if (!options.guardian)
        return;
    try {
        create(manager, guardianName(options), QStringLiteral("Firebird Guardian - %1").arg(options.instance),
               quoted(guardian), options.startType, {serverName(options)});
    } catch (const Failure &) {
        // No half installation: the server service goes again.
        Service server(manager, serverName(options));
        if (server.exists())
            server.discard();
        // Passes on the failure of the guardian's creation, so the user sees the cause and not the
        // undoing. discard() ignores its own result for the same reason.
        throw;
    }
}

void start(const Options &options)
{
    const Manager manager;
    Service server(manager, serverName(options));
    Service guardian(manager, guardianName(options));
    if (!server.exists())
        throw Failure(QStringLiteral("the service %1 is not installed").arg(server.name()));
    // The server goes first, as the guardian depends on it. The guardian is optional and is
    // started just when it is installed.
    server.start();
    if (guardian.exists())
        guardian.start();
    // A server that cannot run (a port in use, a broken configuration) ends at once.
    QElapsedTimer elapsed;
    elapsed.start();
    // With a pause of 100 ms this looks at the server about ten times. Any state other than
    // Running, from the first look on, counts as a failed start; the guardian is not watched.
    while (elapsed.elapsed() < kStartCheckMs) {
        if (server.status().currentState != ZrServiceManager::Running)
            throw Failure(QStringLiteral("the service %1 ended right after its start").arg(server.name()));
        QThread::msleep(100);
    }
}

void stop(const Options &options)
{
    const Manager manager;
    Service server(manager, serverName(options));
    Service guardian(manager, guardianName(options));
    // One of the two is enough to go on, so what remains of a partly removed instance can still be
    // stopped.
    if (!server.exists() && !guardian.exists())
        throw Failure(QStringLiteral("no service of the instance %1 is installed").arg(options.instance));
    // The guardian depends on the server, so it is stopped first. If that throws, the server is
    // left running.
    if (guardian.exists())
        guardian.stop();
    if (server.exists())
        server.stop();
}

void remove(const Options &options)
{
    const Manager manager;
    Service server(manager, serverName(options));
    Service guardian(manager, guardianName(options));
    if (!server.exists() && !guardian.exists())
        throw Failure(QStringLiteral("no service of the instance %1 is installed").arg(options.instance));
    // Removing the guardian first means that the server is not deleted while a registered service
    // still names it as a dependency. If the second removal fails, the command can be repeated
    // with the server alone.
    if (guardian.exists())
        guardian.remove();
    if (server.exists())
        server.remove();
}

} // namespace

// Parses, then runs one command that returns on success and throws Failure otherwise. argv[0] is
// passed on undecoded because firebirdFolder() decodes it as a file name.
int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    try {
        const Options options = parse(arguments);
        switch (options.command) {
        case Command::Install: install(options, argv[0]); break;
        case Command::Start: start(options); break;
        case Command::Stop: stop(options); break;
        case Command::Remove: remove(options); break;
        }
    } catch (const Failure &failure) {
        std::fprintf(stderr, "instsvc: %s\n", failure.message.toLocal8Bit().constData());
        return failure.exitCode;
    }
    return 0;
}
