/*
 * Emulates a service control manager on Linux: services are JSON records in one machine-wide
 * document of ZrStateStore, and a running service is a process whose identity is noted in its
 * record. Callers open a manager handle, then service handles; each carries an access mask that
 * lookupHandle checks before the work starts. Reads work on a snapshot from readServices, while
 * changes run inside updateServices, so that their checks and their write belong to one update.
 * Whether a service runs is not stored as such but worked out by runStateOf from the noted process
 * whenever it is asked for.
 */
#include "ZrServiceManager.h"

#include "ZrJsonNumber.h"
#include "ZrWindowsCommandLine.h"
#include "ZrRestartManager.h"
#include "ZrServiceProcess_p.h"
#include "ZrStateStore.h"
#include "ZrWindowsError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString kDocument = QStringLiteral("services");
const QString kServices = QStringLiteral("services");
const QString kRun = QStringLiteral("run");
const QString kStopRequested = QStringLiteral("stopRequested");
constexpr int kMaxNameLength = 256;
// Any one of these bits makes openManager ask for a writable machine state; kServiceWriteAccess
// does the same for openService.
constexpr uint32_t kManagerWriteAccess = ZrServiceManager::ManagerCreateService | ZrServiceManager::ManagerLock
    | ZrServiceManager::ManagerModifyBootConfig | 0x000F0000;
constexpr uint32_t kServiceWriteAccess = ZrServiceManager::ChangeConfig | ZrServiceManager::Start
    | ZrServiceManager::Stop | ZrServiceManager::PauseContinue | ZrServiceManager::UserDefinedControl
    | ZrServiceManager::Delete | 0x000C0000;
// Serves twice: findProgram searches these folders in this order, and launchRecord hands the same
// text to the service as its PATH.
const char *const kServicePath = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

// The public functions that answer a code leave through here, so the last error is set on success
// too and an older failure does not show through.
uint32_t done(uint32_t code)
{
    ZrWindowsError::setLastError(code);
    return code;
}

// --- handles -------------------------------------------------------------------------------

struct HandleInfo
{
    bool manager = false;
    QString name; // services: the name as created
    uint32_t access = 0;
};

// Manager and service handles share one map. A handle holds a name, not a record, so it stays open
// when its service is deleted; operations on it then answer ServiceDoesNotExist until a service of
// that name is created again.
struct Handles
{
    std::mutex mutex;
    std::map<ZrServiceManager::Handle, HandleInfo> open;
    ZrServiceManager::Handle next = 0x5C0000;
};

Handles &handles()
{
    static Handles instance;
    return instance;
}

ZrServiceManager::Handle addHandle(const HandleInfo &info)
{
    Handles &all = handles();
    std::lock_guard<std::mutex> lock(all.mutex);
    // The first handle is 0x5C0004, the next 0x5C0008. Closing one does not bring its number back,
    // so a handle kept too long does not come to name another service.
    all.next += 4;
    all.open[all.next] = info;
    return all.next;
}

// The handle's information when it is of the kind asked for and carries the rights.
uint32_t lookupHandle(ZrServiceManager::Handle handle, bool manager, uint32_t rights, HandleInfo *info)
{
    Handles &all = handles();
    std::lock_guard<std::mutex> lock(all.mutex);
    const auto it = all.open.find(handle);
    // A service handle passed where a manager is wanted counts as invalid, not as one that lacks
    // rights.
    if (it == all.open.end() || it->second.manager != manager)
        return ZrWindowsError::InvalidHandle;
    // Every requested bit must be present; a handle with some of them is still refused.
    if ((it->second.access & rights) != rights)
        return ZrWindowsError::AccessDenied;
    *info = it->second;
    return ZrWindowsError::Success;
}

// --- validation ----------------------------------------------------------------------------

bool validName(const QString &name)
{
    // The length counts UTF-16 units: 256 pass, 257 do not.
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

// A leading "+" is not part of the name being checked: "+Net" is judged as "Net", and "+" alone
// fails because nothing is left.
bool validDependency(const QString &name)
{
    return validName(name.startsWith(QLatin1Char('+')) ? name.mid(1) : name);
}

// Empty text passes and so does a tab, but a line break or another control character does not.
bool validText(const QString &text)
{
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

// --- accounts ------------------------------------------------------------------------------

struct Account
{
    uid_t uid = 0;
    gid_t gid = 0;
    QByteArray name;
    QByteArray home;
    QByteArray shell;
    std::vector<gid_t> groups;
};

std::optional<Account> fromPasswd(const passwd *entry)
{
    if (!entry)
        return std::nullopt;
    Account account;
    account.uid = entry->pw_uid;
    account.gid = entry->pw_gid;
    // The passwd texts point into the caller's lookup buffer, so they are copied here, before that
    // buffer goes away.
    account.name = entry->pw_name;
    account.home = entry->pw_dir;
    account.shell = entry->pw_shell;
    // getgrouplist fails when the array is too small and reports the size it wants. A user in 40
    // groups fails with 32, then succeeds with 40. Doubling covers a report that is no larger than
    // the room given, so the loop makes progress either way.
    int count = 32;
    for (;;) {
        account.groups.resize(size_t(count));
        int n = count;
        if (::getgrouplist(entry->pw_name, entry->pw_gid, account.groups.data(), &n) >= 0) {
            account.groups.resize(size_t(n));
            break;
        }
        count = n > count ? n : count * 2;
    }
    return account;
}

std::optional<Account> accountOfUser(uid_t uid)
{
    passwd entry;
    passwd *result = nullptr;
    std::vector<char> buffer(16384);
    ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result);
    if (const auto account = fromPasswd(result))
        return account;
    // A user without an account entry still runs as itself.
    Account bare;
    bare.uid = uid;
    // With no entry to read a group from, the group takes the same number as the user. The name
    // stays empty, and so do USER and LOGNAME in the environment that launchRecord builds.
    bare.gid = uid;
    bare.home = "/";
    bare.shell = "/bin/sh";
    bare.groups = {gid_t(uid)};
    return bare;
}

// Unlike accountOfUser there is no fallback: an unknown name gives no account, which
// validateConfig and launchRecord each turn into an error of their own.
std::optional<Account> accountNamed(const QString &name)
{
    passwd entry;
    passwd *result = nullptr;
    std::vector<char> buffer(16384);
    ::getpwnam_r(name.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &result);
    return fromPasswd(result);
}

// The Linux user a service runs as: the registering user for an empty account, root for the
// system account, nobody for the two service accounts, otherwise the user named (a domain or
// ".\" in front is dropped).
std::optional<Account> resolveAccount(const QString &account, uid_t owner)
{
    if (account.isEmpty())
        return accountOfUser(owner);
    const auto is = [&](const char *name) { return account.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("LocalSystem") || is(".\\LocalSystem") || is("NT AUTHORITY\\SYSTEM"))
        return accountOfUser(0);
    if (is("NT AUTHORITY\\LocalService") || is("NT AUTHORITY\\NetworkService"))
        return accountNamed(QStringLiteral("nobody"));
    // The text after the last backslash is the user, so ".\web" and "OFFICE\web" both mean the
    // local user "web".
    const int slash = account.lastIndexOf(QLatin1Char('\\'));
    return accountNamed(slash >= 0 ? account.mid(slash + 1) : account);
}

// --- records -------------------------------------------------------------------------------

// A stored number of a record; readServices has checked that each one is in range.
template <typename T = uint32_t>
T numberOf(const QJsonObject &object, const QString &key)
{
    T value = 0;
    ZrJsonNumber::toInteger(object, key, &value);
    return value;
}

bool validRecord(const QJsonObject &record)
{
    // createService stores no run object, so this one is empty for a service that has not been
    // started yet.
    const QJsonObject run = record.value(kRun).toObject();
    uint32_t number = 0;
    uint64_t ticks = 0;
    qint64 time = 0;
    for (const char *key : {"serviceType", "startType", "errorControl", "tagId", "owner"}) {
        if (!ZrJsonNumber::toInteger(record, QLatin1String(key), &number))
            return false;
    }
    return ZrJsonNumber::toInteger(run, QStringLiteral("pid"), &number)
        && ZrJsonNumber::toInteger(run, QStringLiteral("startTicks"), &ticks)
        && ZrJsonNumber::toInteger(run, kStopRequested, &time);
}

// A document with a number out of range is corrupt, like one that does not parse.
uint32_t checkServices(const QJsonArray &services)
{
    for (const QJsonValue &value : services) {
        if (!validRecord(value.toObject()))
            return ZrWindowsError::InvalidData;
    }
    return ZrWindowsError::Success;
}

// Names are compared without regard to case, so "Spooler" and "spooler" are one service. The
// position holds just for this array; a later read or update has to search again.
int indexOf(const QJsonArray &services, const QString &name)
{
    for (int i = 0; i < services.size(); ++i) {
        if (services[i].toObject().value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList dependenciesOf(const QJsonObject &record)
{
    QStringList result;
    for (const QJsonValue &value : record.value(QStringLiteral("dependencies")).toArray())
        result += value.toString();
    return result;
}

// Looks at direct dependencies only. An entry "+Name" does not match the service "Name".
bool dependsOn(const QJsonObject &record, const QString &name)
{
    return dependenciesOf(record).contains(name, Qt::CaseInsensitive);
}

ZrServiceManager::ZrServiceConfig configOf(const QJsonObject &record)
{
    ZrServiceManager::ZrServiceConfig config;
    config.serviceType = numberOf(record, QStringLiteral("serviceType"));
    config.startType = numberOf(record, QStringLiteral("startType"));
    config.errorControl = numberOf(record, QStringLiteral("errorControl"));
    config.binaryPathName = record.value(QStringLiteral("binaryPathName")).toString();
    config.loadOrderGroup = record.value(QStringLiteral("loadOrderGroup")).toString();
    config.tagId = numberOf(record, QStringLiteral("tagId"));
    config.dependencies = dependenciesOf(record);
    config.serviceStartName = record.value(QStringLiteral("serviceStartName")).toString();
    config.displayName = record.value(QStringLiteral("displayName")).toString();
    return config;
}

// Shared by createService and changeConfig. The owner is the user an empty account name stands
// for, so the account is checked the way launchRecord will later resolve it.
uint32_t validateConfig(const ZrServiceManager::ZrServiceConfig &config, bool creating, uid_t owner)
{
    for (const QString &dependency : config.dependencies) {
        if (!validDependency(dependency))
            return ZrServiceManager::ErrorInvalidName;
    }
    if (config.displayName.size() > kMaxNameLength || !validText(config.displayName))
        return ZrServiceManager::ErrorInvalidName;
    if (!validText(config.binaryPathName) || !validText(config.loadOrderGroup))
        return ZrWindowsError::InvalidParameter;
    // Only creation insists on a command line; changeConfig takes a blank one to mean that the
    // stored one stays.
    if (creating && config.binaryPathName.trimmed().isEmpty())
        return ZrWindowsError::InvalidParameter;
    if (config.startType != ZrServiceManager::NoChange && config.startType > ZrServiceManager::Disabled)
        return ZrWindowsError::InvalidParameter;
    // A null account name is not looked up: for changeConfig it means no change, and at launch it
    // counts as empty and leads to the owner.
    if (!config.serviceStartName.isNull() && !resolveAccount(config.serviceStartName, owner))
        return ZrServiceManager::ErrorInvalidServiceAccount;
    return ZrWindowsError::Success;
}

// Whether giving the service these dependencies closes a cycle.
bool closesCycle(const QJsonArray &services, const QString &name, const QStringList &dependencies)
{
    // Walks everything reachable from the new dependencies, using pending as a stack. If A needs B
    // and B needs C, giving C the dependency A visits A, then B, then C, which is the name itself,
    // so the cycle is found. A service that lists itself is caught at the first step.
    QStringList pending = dependencies;
    QSet<QString> seen;
    while (!pending.isEmpty()) {
        const QString next = pending.takeLast();
        if (next.compare(name, Qt::CaseInsensitive) == 0)
            return true;
        // Entries with "+" do not name a service to follow. The seen set lets each name be
        // expanded once, so the walk ends even where stored records already form a loop.
        if (next.startsWith(QLatin1Char('+')) || seen.contains(next.toLower()))
            continue;
        seen.insert(next.toLower());
        // A dependency may name a service that does not exist; it simply leads no further.
        // Creating that service later can close a cycle, which is why createService runs this
        // check too.
        const int index = indexOf(services, next);
        if (index >= 0)
            pending += dependenciesOf(services[index].toObject());
    }
    return false;
}

// --- state ---------------------------------------------------------------------------------

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

struct RunState
{
    uint32_t state = ZrServiceManager::Stopped;
    uint32_t pid = 0;
    uint64_t startTicks = 0;
};

// A noted process counts only if it belongs to this boot and is still alive with the same start
// ticks. A process number can be used again after an exit or a reboot, so the number alone could
// point at a stranger. In any other case the answer is Stopped, and the outdated run object is
// left in the record.
RunState runStateOf(const QJsonObject &record)
{
    RunState result;
    const QJsonObject run = record.value(kRun).toObject();
    if (run.isEmpty())
        return result;
    const auto pid = numberOf(run, QStringLiteral("pid"));
    const auto ticks = numberOf<uint64_t>(run, QStringLiteral("startTicks"));
    if (run.value(QStringLiteral("bootId")).toString() != ZrServiceProcess::bootId()
        || !ZrServiceProcess::isAlive(pid, ticks))
        return result;
    result.pid = pid;
    result.startTicks = ticks;
    // A stop request turns the state to StopPending while the process lives. Once more than
    // stopKillDelayMs + 2000 ms have passed since the request, merely asking for the state kills
    // the process. This call still answers StopPending; a later one finds the process gone and
    // answers Stopped.
    if (run.contains(kStopRequested)) {
        result.state = ZrServiceManager::StopPending;
        // Should the watcher that ends it have been lost, whoever looks finishes the stop.
        if (nowMs() - numberOf<qint64>(run, kStopRequested) > ZrServiceManager::stopKillDelayMs + 2000)
            ZrServiceProcess::kill(pid, ticks);
    } else {
        result.state = ZrServiceManager::Running;
    }
    return result;
}

// The process is looked at once, so state, process number and accepted controls agree with each
// other. A stop is accepted just while Running, and a wait hint is given just while StopPending.
ZrServiceManager::ZrServiceStatus statusOf(const QJsonObject &record)
{
    const RunState run = runStateOf(record);
    ZrServiceManager::ZrServiceStatus status;
    status.serviceType = numberOf(record, QStringLiteral("serviceType"));
    status.currentState = run.state;
    status.processId = run.state == ZrServiceManager::Stopped ? 0 : run.pid;
    status.controlsAccepted = run.state == ZrServiceManager::Running ? uint32_t(ZrServiceManager::AcceptStop) : 0u;
    if (run.state == ZrServiceManager::StopPending)
        status.waitHint = ZrServiceManager::stopKillDelayMs;
    return status;
}

bool stateMatches(uint32_t state, uint32_t filter)
{
    // StopPending counts as active because the process may still be there. A filter with both bits
    // passes every state, one with neither passes none.
    const bool active = state != ZrServiceManager::Stopped;
    return (active && (filter & ZrServiceManager::Active)) || (!active && (filter & ZrServiceManager::Inactive));
}

// Gives a snapshot that others may outdate at once. Decisions that lead to a write belong inside
// updateServices, which reads the array again. A document without the array reads as having no
// services.
uint32_t readServices(QJsonArray *services)
{
    QJsonObject document;
    if (const uint32_t code = ZrStateStore::read(ZrStateStore::Machine, kDocument, &document))
        return code;
    *services = document.value(kServices).toArray();
    return checkServices(*services);
}

// The callback gets a copy of the array, which goes back into the document only when it answers 0.
// It can therefore return an error halfway through its edits without leaving them in the document.
uint32_t updateServices(const std::function<uint32_t(QJsonArray &services)> &change)
{
    return ZrStateStore::update(ZrStateStore::Machine, kDocument, [&](QJsonObject &document) -> uint32_t {
        QJsonArray services = document.value(kServices).toArray();
        if (const uint32_t code = checkServices(services))
            return code;
        if (const uint32_t code = change(services))
            return code;
        document.insert(kServices, services);
        return ZrWindowsError::Success;
    });
}

// Stops the process of a record and notes the request; the record must be stored afterwards.
uint32_t requestStop(QJsonObject &record, const RunState &run)
{
    // The signal comes first: if it fails, no request is noted and the service goes on counting as
    // Running.
    if (const uint32_t code = ZrServiceProcess::terminate(run.pid, run.startTicks, ZrServiceManager::stopKillDelayMs))
        return code;
    // The process number, start ticks and boot id stay beside the new time, since runStateOf needs
    // them to recognise the process until it is gone. A time in milliseconds is far below 2^53, so
    // it fits a double exactly.
    QJsonObject state = record.value(kRun).toObject();
    state.insert(kStopRequested, double(nowMs()));
    record.insert(kRun, state);
    return ZrWindowsError::Success;
}

// --- starting ------------------------------------------------------------------------------

QString findProgram(const QString &program)
{
    // A name with a slash is taken as a path and only has to exist; the service folders are not
    // searched for it.
    if (program.contains(QLatin1Char('/')))
        return QFileInfo::exists(program) ? program : QString();
    // The first folder with an executable file of that name wins, so one in /usr/local/bin hides
    // one in /usr/bin. The caller's own PATH plays no part.
    for (const QString &folder : QString::fromLatin1(kServicePath).split(QLatin1Char(':'))) {
        const QString candidate = folder + QLatin1Char('/') + program;
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return {};
}

// Turns the stored command line, account and owner into a launch specification. It does not touch
// the record: the caller has to store the process number and start ticks it gets back, or the
// service will count as stopped.
uint32_t launchRecord(const QJsonObject &record, uint32_t *pid, uint64_t *startTicks)
{
    const auto arguments = ZrWindowsCommandLine::split(record.value(QStringLiteral("binaryPathName")).toString());
    if (!arguments || arguments->first().isEmpty())
        return ZrWindowsError::FileNotFound;
    const QString program = findProgram(arguments->first());
    if (program.isEmpty())
        return ZrWindowsError::FileNotFound;

    // The owner matters when the account name is empty: the service then runs as the user who
    // registered it, not as the one who starts it.
    const auto owner = numberOf<uid_t>(record, QStringLiteral("owner"));
    const auto account = resolveAccount(record.value(QStringLiteral("serviceStartName")).toString(), owner);
    if (!account)
        return ZrServiceManager::ErrorServiceLogonFailed;

    // The program is the path that was found, while the argument list keeps the command line as
    // split, with the program as it was written in first place.
    ZrServiceProcess::LaunchSpec spec;
    spec.program = QFile::encodeName(program);
    for (const QString &argument : *arguments)
        spec.arguments += argument.toLocal8Bit();
    // A caller with user id 1000 who starts a LocalSystem service needs user 0 and is refused with
    // a logon failure. Root starting a service of user 1000 switches to that user with its group
    // and supplementary groups. No switch is made when both are the same.
    if (account->uid != ::geteuid()) {
        // Only root may run a program as another user.
        if (::geteuid() != 0)
            return ZrServiceManager::ErrorServiceLogonFailed;
        spec.switchUser = true;
        spec.uid = account->uid;
        spec.gid = account->gid;
        spec.groups = account->groups;
    }
    spec.environment = {QByteArray("PATH=") + kServicePath, "HOME=" + account->home, "USER=" + account->name,
                        "LOGNAME=" + account->name, "SHELL=" + account->shell, "LANG=C.UTF-8"};
    // Passed on explicitly when it is set; an empty value counts as not set.
    const QByteArray root = qgetenv("ZR_PLATFORM_ROOT");
    if (!root.isEmpty())
        spec.environment += "ZR_PLATFORM_ROOT=" + root;
    return ZrServiceProcess::launch(spec, pid, startTicks);
}

// Starts the dependencies first, each by a call of this same method, and then the service itself
// in an update of its own. If a dependency fails, the service is not started, but dependencies
// that did start keep running.
uint32_t startNamed(const QString &name, QSet<QString> &visited)
{
    // Entered before the dependencies are followed, so that a loop in the records cannot recurse
    // without end. If A needs B and C, and C needs B, the call for C skips B because it has been
    // handled.
    visited.insert(name.toLower());
    QJsonArray services;
    if (const uint32_t code = readServices(&services))
        return code;
    const int index = indexOf(services, name);
    if (index < 0)
        return ZrWindowsError::ServiceDoesNotExist;
    const QJsonObject record = services[index].toObject();
    // Checked ahead of the dependencies, so a disabled service does not cause others to start.
    if (numberOf(record, QStringLiteral("startType")) == ZrServiceManager::Disabled)
        return ZrServiceManager::ErrorServiceDisabled;

    for (const QString &dependency : dependenciesOf(record)) {
        if (dependency.startsWith(QLatin1Char('+')) || visited.contains(dependency.toLower()))
            continue;
        // A dependency without a record stops the start here, under a code different from that of
        // one that exists but fails to start.
        const int other = indexOf(services, dependency);
        if (other < 0)
            return ZrServiceManager::ErrorServiceDependencyDeleted;
        // A running dependency is accepted as it is, even if it has been disabled since. One in
        // StopPending is not: its start is refused below, which fails this service too.
        if (runStateOf(services[other].toObject()).state == ZrServiceManager::Running)
            continue;
        const uint32_t code = startNamed(dependency, visited);
        // Another caller may have started the dependency after the check above;
        // ServiceAlreadyRunning then means that the goal is reached.
        if (code != ZrWindowsError::Success && code != ZrWindowsError::ServiceAlreadyRunning)
            return ZrServiceManager::ErrorServiceDependencyFail;
    }

    // The state is checked again under the lock, so that two callers never start it twice.
    return updateServices([&](QJsonArray &services) -> uint32_t {
        // The position from the snapshot may be out of date by now, since services can be added or
        // removed while the dependencies start.
        const int at = indexOf(services, name);
        if (at < 0)
            return ZrWindowsError::ServiceDoesNotExist;
        QJsonObject current = services[at].toObject();
        const RunState run = runStateOf(current);
        if (run.state == ZrServiceManager::Running)
            return ZrWindowsError::ServiceAlreadyRunning;
        // The old process has not ended yet, and a start now would put a second one beside it. The
        // caller has to wait until the state is Stopped.
        if (run.state == ZrServiceManager::StopPending)
            return ZrServiceManager::ErrorServiceCannotAcceptControl;
        uint32_t pid = 0;
        uint64_t ticks = 0;
        if (const uint32_t code = launchRecord(current, &pid, &ticks))
            return code;
        // The run object is replaced as a whole. A stopRequested left from the previous run
        // disappears with it; were it kept, the new process would count as StopPending and soon be
        // killed as overdue.
        current.insert(kRun, QJsonObject{{QStringLiteral("pid"), double(pid)},
                                         {QStringLiteral("startTicks"), double(ticks)},
                                         {QStringLiteral("bootId"), ZrServiceProcess::bootId()}});
        services[at] = current;
        return ZrWindowsError::Success;
    });
}

// Runs while this file's statics are initialised, so the restart manager can name services without
// a call from the program. The comma expression only serves to give the variable a value.
[[maybe_unused]] const bool s_restartManagerLookup =
    (ZrRestartManager::setServiceLookup(&ZrServiceManager::serviceOfProcess), true);

// Changes the stored record of the service an open handle with the given rights names; change
// sees all services (for checks across them) and the record it may modify.
uint32_t updateServiceRecord(ZrServiceManager::Handle service, uint32_t rights,
                             const std::function<uint32_t(const QJsonArray &services, const QString &name,
                                                          QJsonObject &record)> &change)
{
    // The rights are checked before the update begins, so a refused caller does not touch the
    // document.
    HandleInfo info;
    if (const uint32_t code = lookupHandle(service, false, rights, &info))
        return code;
    return updateServices([&](QJsonArray &services) -> uint32_t {
        const int index = indexOf(services, info.name);
        if (index < 0)
            return ZrWindowsError::ServiceDoesNotExist;
        // The record is a copy, so an edit by the callback counts only once it is put back into
        // the array, which happens when the callback answers 0.
        QJsonObject record = services[index].toObject();
        if (const uint32_t code = change(services, info.name, record))
            return code;
        services[index] = record;
        return ZrWindowsError::Success;
    });
}

// The stored record of the service an open handle with the given rights names.
uint32_t readServiceRecord(ZrServiceManager::Handle service, uint32_t rights, QJsonObject *record)
{
    // The order of answers is fixed: a bad handle or missing right first, then a document that
    // cannot be read, then a service that no longer exists. The record is left alone in each of
    // these cases.
    HandleInfo info;
    if (const uint32_t code = lookupHandle(service, false, rights, &info))
        return code;
    QJsonArray services;
    if (const uint32_t code = readServices(&services))
        return code;
    const int index = indexOf(services, info.name);
    if (index < 0)
        return ZrWindowsError::ServiceDoesNotExist;
    *record = services[index].toObject();
    return ZrWindowsError::Success;
}

} // namespace

// ManagerConnect is added to whatever access is asked for, so openService and displayName work
// with any open manager handle.
uint32_t ZrServiceManager::openManager(uint32_t access, Handle *manager)
{
    if (!manager)
        return done(ZrWindowsError::InvalidParameter);
    // Refused at opening, so a caller without write access learns of it here and not at the first
    // change.
    if ((access & kManagerWriteAccess) && !ZrStateStore::isWritable(ZrStateStore::Machine))
        return done(ZrWindowsError::AccessDenied);
    *manager = addHandle({true, QString(), access | ManagerConnect});
    return done(ZrWindowsError::Success);
}

uint32_t ZrServiceManager::openService(Handle manager, const QString &name, uint32_t access, Handle *service)
{
    HandleInfo info;
    if (const uint32_t code = lookupHandle(manager, true, ManagerConnect, &info))
        return done(code);
    if (!service)
        return done(ZrWindowsError::InvalidParameter);
    if (!validName(name))
        return done(ErrorInvalidName);
    QJsonArray services;
    if (const uint32_t code = readServices(&services))
        return done(code);
    const int index = indexOf(services, name);
    if (index < 0)
        return done(ZrWindowsError::ServiceDoesNotExist);
    // Opening for reading works for every user; one write right in the mask is enough to need a
    // writable machine state. The new handle takes the stored spelling of the name, not the
    // caller's.
    if ((access & kServiceWriteAccess) && !ZrStateStore::isWritable(ZrStateStore::Machine))
        return done(ZrWindowsError::AccessDenied);
    *service = addHandle({false, services[index].toObject().value(QStringLiteral("name")).toString(), access});
    return done(ZrWindowsError::Success);
}

// Closes handles of both kinds. Closing the same one twice answers InvalidHandle the second time.
// The service itself and its process are not affected.
uint32_t ZrServiceManager::closeHandle(Handle handle)
{
    Handles &all = handles();
    std::lock_guard<std::mutex> lock(all.mutex);
    return done(all.open.erase(handle) ? ZrWindowsError::Success : ZrWindowsError::InvalidHandle);
}

uint32_t ZrServiceManager::createService(Handle manager, const QString &name, const ZrServiceConfig &config,
                                         uint32_t access, Handle *service)
{
    HandleInfo info;
    if (const uint32_t code = lookupHandle(manager, true, ManagerCreateService, &info))
        return done(code);
    if (!validName(name))
        return done(ErrorInvalidName);
    // The effective user at registration is stored in the record and later decides who an empty
    // account name stands for.
    const uid_t owner = ::geteuid();
    if (const uint32_t code = validateConfig(config, true, owner))
        return done(code);

    // The checks for an existing name and for a cycle run inside the update, on the array that is
    // about to be written, so a service created meanwhile by another caller is noticed.
    const uint32_t code = updateServices([&](QJsonArray &services) -> uint32_t {
        if (indexOf(services, name) >= 0)
            return ZrWindowsError::ServiceExists;
        if (closesCycle(services, name, config.dependencies))
            return ErrorCircularDependency;
        // An empty display name falls back to the service name, and the tag is 0 whatever the
        // configuration says. With no run object the service starts out as Stopped.
        QJsonObject record{{QStringLiteral("name"), name},
                           {QStringLiteral("displayName"), config.displayName.isEmpty() ? name : config.displayName},
                           {QStringLiteral("serviceType"), double(config.serviceType)},
                           {QStringLiteral("startType"), double(config.startType)},
                           {QStringLiteral("errorControl"), double(config.errorControl)},
                           {QStringLiteral("binaryPathName"), config.binaryPathName},
                           {QStringLiteral("loadOrderGroup"), config.loadOrderGroup},
                           {QStringLiteral("tagId"), 0},
                           {QStringLiteral("dependencies"), QJsonArray::fromStringList(config.dependencies)},
                           {QStringLiteral("serviceStartName"), config.serviceStartName},
                           {QStringLiteral("owner"), double(owner)}};
        services.append(record);
        return ZrWindowsError::Success;
    });
    if (code)
        return done(code);
    // The handle is optional. Its rights are not held against the writable state as in
    // openService, since the update above has just written it.
    if (service)
        *service = addHandle({false, name, access});
    return done(ZrWindowsError::Success);
}

uint32_t ZrServiceManager::deleteService(Handle service)
{
    HandleInfo info;
    if (const uint32_t code = lookupHandle(service, false, Delete, &info))
        return done(code);
    // Other services that depend on this one do not prevent the deletion; starting them later
    // fails with ErrorServiceDependencyDeleted.
    return done(updateServices([&](QJsonArray &services) -> uint32_t {
        const int index = indexOf(services, info.name);
        if (index < 0)
            return ZrWindowsError::ServiceDoesNotExist;
        QJsonObject record = services[index].toObject();
        // A process in StopPending has had its request already and needs no second one. If a
        // running one cannot be told to stop, the code is returned and the record stays, so the
        // service can still be controlled.
        const RunState run = runStateOf(record);
        // A deleted service leaves no process behind that nobody could stop any more.
        if (run.state == Running) {
            if (const uint32_t code = requestStop(record, run))
                return code;
        }
        services.removeAt(index);
        return ZrWindowsError::Success;
    }));
}

uint32_t ZrServiceManager::queryStatus(Handle service, ZrServiceStatus *status)
{
    // The handle, its right and the record are checked before the output pointer, so a null
    // pointer on a closed handle answers InvalidHandle.
    QJsonObject record;
    if (const uint32_t code = readServiceRecord(service, QueryStatus, &record))
        return done(code);
    if (!status)
        return done(ZrWindowsError::InvalidParameter);
    *status = statusOf(record);
    return done(ZrWindowsError::Success);
}

uint32_t ZrServiceManager::queryConfig(Handle service, ZrServiceConfig *config)
{
    QJsonObject record;
    if (const uint32_t code = readServiceRecord(service, QueryConfig, &record))
        return done(code);
    if (!config)
        return done(ZrWindowsError::InvalidParameter);
    *config = configOf(record);
    return done(ZrWindowsError::Success);
}

// Numbers equal to NoChange and null texts leave the stored value alone. Dependencies have no such
// mark: the list given replaces the stored one, so a caller who wants to keep it must pass it
// again, for instance from queryConfig. A running process is not touched; a new command line or
// account counts from the next start.
uint32_t ZrServiceManager::changeConfig(Handle service, const ZrServiceConfig &config)
{
    return done(updateServiceRecord(service, ChangeConfig,
                                    [&](const QJsonArray &services, const QString &name, QJsonObject &record) -> uint32_t {
        // The owner comes from the record, not from the caller, because the registering user is
        // the one an empty account will stand for at launch.
        if (const uint32_t code = validateConfig(config, false, numberOf<uid_t>(record, QStringLiteral("owner"))))
            return code;
        // The array still holds the old dependencies of this service, but they do not disturb the
        // check: closesCycle stops as soon as it reaches the name and does not read its record.
        if (closesCycle(services, name, config.dependencies))
            return ErrorCircularDependency;
        const auto setNumber = [&](const char *key, uint32_t value) {
            if (value != NoChange)
                record.insert(QLatin1String(key), double(value));
        };
        // Null and empty differ here: null keeps the stored text, while an empty one replaces it.
        const auto setText = [&](const char *key, const QString &value) {
            if (!value.isNull())
                record.insert(QLatin1String(key), value);
        };
        setNumber("serviceType", config.serviceType);
        setNumber("startType", config.startType);
        setNumber("errorControl", config.errorControl);
        // A blank command line is ignored instead of stored, because a service without a program
        // could not be started.
        if (!config.binaryPathName.isNull() && !config.binaryPathName.trimmed().isEmpty())
            record.insert(QStringLiteral("binaryPathName"), config.binaryPathName);
        setText("loadOrderGroup", config.loadOrderGroup);
        setText("serviceStartName", config.serviceStartName);
        setText("displayName", config.displayName);
        record.insert(QStringLiteral("dependencies"), QJsonArray::fromStringList(config.dependencies));
        return ZrWindowsError::Success;
    }));
}

uint32_t ZrServiceManager::queryDescription(Handle service, QString *description)
{
    QJsonObject record;
    if (const uint32_t code = readServiceRecord(service, QueryConfig, &record))
        return done(code);
    if (!description)
        return done(ZrWindowsError::InvalidParameter);
    // A new record has no description, and the answer is a null text until changeDescription has
    // stored one.
    const QJsonValue value = record.value(QStringLiteral("description"));
    *description = value.isString() ? value.toString() : QString();
    return done(ZrWindowsError::Success);
}

uint32_t ZrServiceManager::changeDescription(Handle service, const QString &description)
{
    return done(updateServiceRecord(service, ChangeConfig, [&](const QJsonArray &, const QString &, QJsonObject &record) {
        // There is no way to keep the old text by passing null: null is stored as an empty
        // description.
        record.insert(QStringLiteral("description"), description.isNull() ? QString(QLatin1String("")) : description);
        return uint32_t(ZrWindowsError::Success);
    }));
}

uint32_t ZrServiceManager::startService(Handle service)
{
    HandleInfo info;
    if (const uint32_t code = lookupHandle(service, false, Start, &info))
        return done(code);
    // The set lives for one request. Only the named service needs the Start right; its
    // dependencies are started without a handle of their own.
    QSet<QString> visited;
    return done(startNamed(info.name, visited));
}

// The whole decision runs inside one update, so the state that was checked is the one acted on.
// Only a stop that is really sent changes the record.
uint32_t ZrServiceManager::controlService(Handle service, uint32_t control, ZrServiceStatus *status)
{
    HandleInfo info;
    // Any control other than stop and interrogate needs PauseContinue, and with that right is
    // still answered by ErrorInvalidServiceControl, whether or not the service runs.
    const uint32_t needed = control == ControlStop ? uint32_t(Stop)
        : control == ControlInterrogate            ? uint32_t(Interrogate)
                                                   : uint32_t(PauseContinue);
    if (const uint32_t code = lookupHandle(service, false, needed, &info))
        return done(code);
    ZrServiceStatus result;
    const uint32_t code = updateServices([&](QJsonArray &services) -> uint32_t {
        const int index = indexOf(services, info.name);
        if (index < 0)
            return ZrWindowsError::ServiceDoesNotExist;
        QJsonObject record = services[index].toObject();
        result = statusOf(record);
        if (control == ControlInterrogate)
            return result.currentState == Stopped ? ZrWindowsError::ServiceNotActive : ZrWindowsError::Success;
        if (control != ControlStop)
            return ErrorInvalidServiceControl;
        if (result.currentState == Stopped)
            return ZrWindowsError::ServiceNotActive;
        // A repeated stop succeeds without a second signal and without moving the time of the
        // first request, so asking again does not put off the kill.
        if (result.currentState == StopPending)
            return ZrWindowsError::Success;
        // Dependents have to go first. If Web needs Db, stopping Db is refused while Web is
        // running or still ending. Looking at direct dependents is enough to protect each link;
        // the ones further up block their own dependency in the same way.
        for (const QJsonValue &value : services) {
            const QJsonObject other = value.toObject();
            if (dependsOn(other, info.name) && runStateOf(other).state != Stopped)
                return ErrorDependentServicesRunning;
        }
        // The status leaves out the start ticks, which requestStop needs, so the state is worked
        // out again.
        const RunState run = runStateOf(record);
        if (const uint32_t code = requestStop(record, run))
            return code;
        services[index] = record;
        // As the system answers a stop request: pending, whether or not the process is gone yet.
        result.currentState = StopPending;
        result.controlsAccepted = 0;
        result.waitHint = stopKillDelayMs;
        return ZrWindowsError::Success;
    });
    // Filled on failure too: with ServiceNotActive or ErrorDependentServicesRunning it shows the
    // state that was found. If the service does not exist it gets the default values, and after a
    // refused handle it is not reached.
    if (status)
        *status = result;
    return done(code);
}

// The result is cleared only once the read has succeeded, so a failed call leaves the caller's
// list as it was.
uint32_t ZrServiceManager::enumerateServices(Handle manager, uint32_t serviceTypes, uint32_t states,
                                             QVector<ZrServiceEntry> *result)
{
    HandleInfo info;
    if (const uint32_t code = lookupHandle(manager, true, ManagerEnumerateService, &info))
        return done(code);
    if (!result)
        return done(ZrWindowsError::InvalidParameter);
    QJsonArray services;
    if (const uint32_t code = readServices(&services))
        return done(code);
    result->clear();
    for (const QJsonValue &value : services) {
        const QJsonObject record = value.toObject();
        const ZrServiceStatus status = statusOf(record);
        // One shared type bit is enough for a match, and a type mask of 0 lists nothing. The state
        // comes from the live process, so a service whose process has died is listed as inactive.
        if (!(status.serviceType & serviceTypes) || !stateMatches(status.currentState, states))
            continue;
        result->append({record.value(QStringLiteral("name")).toString(),
                        record.value(QStringLiteral("displayName")).toString(), status});
    }
    // Records are stored in the order of creation, so the list is sorted by service name here,
    // without regard to case.
    std::sort(result->begin(), result->end(), [](const ZrServiceEntry &a, const ZrServiceEntry &b) {
        return a.serviceName.compare(b.serviceName, Qt::CaseInsensitive) < 0;
    });
    return done(ZrWindowsError::Success);
}

// Lists direct dependents in stored order, without sorting. To stop a whole chain the caller has
// to repeat the question for each service listed.
uint32_t ZrServiceManager::enumerateDependents(Handle service, uint32_t states, QVector<ZrServiceEntry> *result)
{
    HandleInfo info;
    if (const uint32_t code = lookupHandle(service, false, EnumerateDependents, &info))
        return done(code);
    if (!result)
        return done(ZrWindowsError::InvalidParameter);
    QJsonArray services;
    if (const uint32_t code = readServices(&services))
        return done(code);
    // Without this check a deleted service would look like one that has no dependents.
    if (indexOf(services, info.name) < 0)
        return done(ZrWindowsError::ServiceDoesNotExist);
    result->clear();
    for (const QJsonValue &value : services) {
        const QJsonObject record = value.toObject();
        if (!dependsOn(record, info.name))
            continue;
        const ZrServiceStatus status = statusOf(record);
        if (stateMatches(status.currentState, states))
            result->append({record.value(QStringLiteral("name")).toString(),
                            record.value(QStringLiteral("displayName")).toString(), status});
    }
    return done(ZrWindowsError::Success);
}

uint32_t ZrServiceManager::displayName(Handle manager, const QString &name, QString *displayName)
{
    HandleInfo info;
    if (const uint32_t code = lookupHandle(manager, true, ManagerConnect, &info))
        return done(code);
    if (!displayName)
        return done(ZrWindowsError::InvalidParameter);
    QJsonArray services;
    if (const uint32_t code = readServices(&services))
        return done(code);
    // The name is not checked for form; one that could not be created is simply not found.
    const int index = indexOf(services, name);
    if (index < 0)
        return done(ZrWindowsError::ServiceDoesNotExist);
    *displayName = services[index].toObject().value(QStringLiteral("displayName")).toString();
    return done(ZrWindowsError::Success);
}

// Installed as the lookup of the restart manager. It knows just the process noted in a record, so
// a child process of a service is not recognised. A document that cannot be read gives an empty
// text, and the process then does not count as a service.
QString ZrServiceManager::serviceOfProcess(uint32_t processId)
{
    QJsonArray services;
    if (processId == 0 || readServices(&services) != ZrWindowsError::Success)
        return {};
    for (const QJsonValue &value : services) {
        const QJsonObject record = value.toObject();
        // The stored number is compared first, which spares a look at the process for every other
        // record.
        if (numberOf(record.value(kRun).toObject(), QStringLiteral("pid")) != processId)
            continue;
        // A matching number may stem from an earlier run. If a service that had process 4242 has
        // ended and a stranger now has that number, the start ticks differ, the state is Stopped
        // and the search goes on.
        if (runStateOf(record).state != Stopped)
            return record.value(QStringLiteral("name")).toString();
    }
    return {};
}
