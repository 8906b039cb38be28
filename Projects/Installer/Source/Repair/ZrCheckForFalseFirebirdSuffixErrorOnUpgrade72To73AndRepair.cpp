/*
 * Decides whether an installation has Firebird services registered without the "-1" suffix and, if
 * so, runs the repair behind a progress dialog. The entry function at the end reads four services,
 * two correct and two wrong names, sorts each correct/wrong pair into a PairState and opens Dialog
 * on the GUI thread when there is work left. Dialog moves a RepairTask to a worker thread, starts
 * it with a queued click and shows its messages through LogModel. Those messages use blocking
 * queued connections, so the GUI thread must be running its event loop while the task works. The
 * service manager is reached through the replaceable ServiceCalls in s_calls, which s_callsMutex
 * guards.
 */
#include "ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73AndRepair.h"

#include "ZrCommandLinkButton.h"
#include "ZrGuiThread.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrListView.h"
#include "ZrLogger.h"
#include "ZrStockIcon.h"
#include "ZrVBoxLayout.h"
#include "ZrVersion.h"
#include "ZrWindowsError.h"

#include <QMutex>
#include <QThread>

#include <algorithm>
#include <exception>
#include <optional>

namespace ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73 {

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

const char *const kEntryName = "ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73WithGui";
const char *const kRunName = "ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73::RepairTask::run";

const QString kDisplayName = QStringLiteral("Corvella Roradi-1");
const QString kDisplayVersion = QStringLiteral("7.2");
// The suffix "-1" is the whole difference between right and wrong: serverName(kInstanceName) gives
// "FirebirdServerCorvellaRoradi-1", while kWrongServer ends at "Roradi". The same holds for the
// guardian.
const QString kInstanceName = QStringLiteral("CorvellaRoradi-1");
const QString kWrongGuardian = QStringLiteral("FirebirdGuardianCorvellaRoradi");
const QString kWrongServer = QStringLiteral("FirebirdServerCorvellaRoradi");

QString guardianName(const QString &instance) { return QStringLiteral("FirebirdGuardian") + instance; }
QString serverName(const QString &instance) { return QStringLiteral("FirebirdServer") + instance; }
// The launchers that instsvc registers, quoted, for the Firebird folder of the program directory.
QString guardianStart(const QString &programPath) { return QStringLiteral("\"%1/Firebird/fbguard\"").arg(programPath); }
// The quotes belong to the expected text, so a prefix test covers the full launcher path and still
// lets arguments follow the closing quote. With the program path "C:/App" the prefix is
// "C:/App/Firebird/firebird" in quotes. The test is textual and case-sensitive, so separators and
// case must match the registered command line.
QString serverStart(const QString &programPath) { return QStringLiteral("\"%1/Firebird/firebird\"").arg(programPath); }

// Guards s_calls, which setServiceCalls may replace while another thread copies it.
QMutex s_callsMutex;
ServiceCalls s_calls = defaultServiceCalls();

// Hands out a copy, so callers make their slow service manager calls without holding the lock, and
// a later replacement does not change a run that is under way.
ServiceCalls currentCalls()
{
    QMutexLocker lock(&s_callsMutex);
    return s_calls;
}

// Tells "no such service", a normal finding here, from a real failure to read the service manager.
bool isMissingService(const std::error_code &error)
{
    return error == ZrWindowsError::makeErrorCode(ZrWindowsError::ServiceDoesNotExist);
}

// A service name with what was read for it. An empty config stands for a service that was not
// found, so config may be dereferenced only after exists() has returned true.
struct Service
{
    QString name;
    std::optional<ZrServiceUtilities::ZrServiceConfig> config;
    bool exists() const { return config.has_value(); }
};

// One pair of a correct and a wrongly named service, as the repair finds it.
enum class PairState {
    Install,          // the wrong one exists, the correct one does not
    Installed,        // both exist with the same command line: an earlier run installed it
    Moved,            // only the correct one exists: an earlier run got through
    Conflict,         // the correct one exists with another command line
    BothMissing,
    WrongPath,        // the wrong one does not run the installation's launcher
};

// Tests the wrong service's path first, so WrongPath wins even if the correct service exists too.
// With the path in order, a missing correct service gives Install, an identical command line
// Installed and a different one Conflict. Once the wrong service is gone there is nothing to
// compare, and the correct service's own path is not looked at.
PairState pairState(const Service &correct, const Service &wrong, const QString &expectedStart)
{
    if (wrong.exists()) {
        if (!wrong.config->binaryPathName.startsWith(expectedStart))
            return PairState::WrongPath;
        if (!correct.exists())
            return PairState::Install;
        return correct.config->binaryPathName == wrong.config->binaryPathName ? PairState::Installed
                                                                              : PairState::Conflict;
    }
    return correct.exists() ? PairState::Moved : PairState::BothMissing;
}

// The dependants in an order in which each can be stopped: one that depends on another comes
// before it (a service does not stop while a service that depends on it runs).
QStringList stopOrder(const std::unordered_set<QString> &dependants,
                      const std::unordered_map<QString, ZrServiceUtilities::ZrServiceDependencies> &map)
{
    // Sorting makes the result repeatable, because the iteration order of an unordered_set is
    // unspecified.
    QStringList names(dependants.begin(), dependants.end());
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList ordered;
    QStringList visiting;
    // Depth-first walk that appends a name after everything that depends on it. For the dependants
    // A, B and C, where B depends on A, visiting A goes to B first, which gives B, A, C. It is a
    // std::function because the lambda has to call itself.
    std::function<void(const QString &)> visit = [&](const QString &name) {
        // Names stay in visiting after they are done, so a dependency cycle ends here instead of
        // recursing without end.
        if (ordered.contains(name) || visiting.contains(name))
            return;
        visiting.append(name);
        const auto found = map.find(name);
        if (found != map.end()) {
            QStringList above(found->second.dependents.begin(), found->second.dependents.end());
            std::sort(above.begin(), above.end(),
                      [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
            for (const QString &other : above) {
                // Services outside the given set are not followed, so the result holds the same
                // names as the input in another order.
                if (names.contains(other))
                    visit(other);
            }
        }
        ordered.append(name);
    };
    for (const QString &name : names)
        visit(name);
    return ordered;
}

QString errorMessage(const std::error_code &error)
{
    return QString::fromLocal8Bit(error.message().c_str());
}

} // namespace

// Also supplies the initial value of s_calls. The lambdas add no logic of their own, so putting
// this table back through setServiceCalls restores the real behaviour.
ServiceCalls defaultServiceCalls()
{
    ServiceCalls calls;
    calls.getServiceConfig = [](const QString &name) { return ZrServiceUtilities::getServiceConfig(name); };
    calls.getServiceDependencies = [] { return ZrServiceUtilities::getServiceDependencies(); };
    calls.installService = [](const QString &name, const QString &displayName,
                              ZrServiceUtilities::ZrServiceStartType startType, const QStringList &dependencies,
                              const QString &account, const QString &password, const QString &binaryPath,
                              const QString &description) {
        return ZrServiceUtilities::installService(name, displayName, startType, dependencies, account, password,
                                                  binaryPath, description);
    };
    calls.stopServiceWithRetries = [](const QString &name, int retries, int delayMs) {
        return ZrServiceUtilities::stopServiceWithRetries(name, retries, delayMs);
    };
    calls.changeServiceConfig = [](const QString &name, const ZrServiceUtilities::ZrServiceConfig &config) {
        return ZrServiceUtilities::changeServiceConfig(name, config);
    };
    calls.uninstallService = [](const QString &name) { return ZrServiceUtilities::uninstallService(name); };
    return calls;
}

// Reads the old table and stores the new one under a single lock, so no other replacement can slip
// in between. The returned table lets a test restore what it found. RepairTask objects made
// earlier keep the copy they took.
ServiceCalls setServiceCalls(const ServiceCalls &calls)
{
    QMutexLocker lock(&s_callsMutex);
    ServiceCalls previous = s_calls;
    s_calls = calls;
    return previous;
}

// All four conditions must hold, and each value is logged before it is tested, so the last line in
// the log shows which one failed. Services are not looked at here; that follows in the entry
// function.
bool check(const ZrInstallationInfo &installation, const QString &productVersion)
{
    const char *function = "ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73::check";
    ZR_LOG(s_logger, ZrLogger::Info, function, QStringLiteral("appVersion needs to be >= 7.3, and is: \"%1\""),
           productVersion);
    if (ZrVersion::Parse(productVersion).compare(ZrVersion(7, 3, 0, 0)) < 0)
        return false;
    ZR_LOG(s_logger, ZrLogger::Info, function, QStringLiteral("installation version needs to be 7.2, and is: \"%1\""),
           installation.displayVersion);
    // A plain string comparison, unlike the product version above: "7.2.0" would not match "7.2".
    if (installation.displayVersion != kDisplayVersion)
        return false;
    ZR_LOG(s_logger, ZrLogger::Info, function,
           QStringLiteral("installation name needs to be \"Corvella Roradi-1\" and is: \"%2\""), installation.displayName);
    if (installation.displayName != kDisplayName)
        return false;
    ZR_LOG(s_logger, ZrLogger::Info, function,
           QStringLiteral("firebird instance name needs to be \"CorvellaRoradi-1\" and is: \"%2\""),
           installation.firebirdInstanceName);
    return installation.firebirdInstanceName == kInstanceName;
}

// --- LogModel ------------------------------------------------------------------------------

LogModel::LogModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Queued connections copy their arguments through the meta-type system, and the level crosses
    // from the worker thread to the GUI thread in such a connection.
    qRegisterMetaType<LogModel::logLevel>();
}

LogModel::~LogModel() = default;

int LogModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has rows, and a valid parent is an entry, which
    // has no children.
    return parent.isValid() ? 0 : messages.size();
}

QVariant LogModel::data(const QModelIndex &index, int role) const
{
    // One check covers both lists, because addEntry keeps messages and levels at the same length.
    if (!index.isValid() || index.row() < 0 || index.row() >= messages.size() || index.column() != 0)
        return {};
    if (role == Qt::DisplayRole)
        return messages.at(index.row());
    if (role == Qt::ForegroundRole)
        return colorOf(levels.at(index.row()));
    return {};
}

Qt::ItemFlags LogModel::flags(const QModelIndex &index) const
{
    Q_UNUSED(index);
    // Entries are enabled but not selectable, since the list is a progress log and not a choice.
    return Qt::ItemIsEnabled;
}

QColor LogModel::colorOf(logLevel level)
{
    switch (level) {
    case warning:
        return QColor(128, 0, 0);
    case error:
        return QColor(255, 0, 0);
    case success:
        return QColor(0, 128, 0);
    case info:
        break;
    }
    // Reached for info and for a value outside the enumeration.
    return QColor(Qt::black);
}

// Appends to both lists and mirrors the entry to the installer's log, where success is written as
// Info because the logger levels used here have no counterpart. It must run on the model's thread;
// the dialog's connection sees to that.
void LogModel::addEntry(const QString &message, LogModel::logLevel level)
{
    // The view has to be told the new row before the lists grow. With three entries present, first
    // and last are both 3, which announces one row at the end. Appending outside the begin/end
    // pair would leave attached views out of step with the model.
    beginInsertRows(QModelIndex(), messages.size(), messages.size());
    messages.append(message);
    levels.append(level);
    endInsertRows();
    const ZrLogger::ZrLogLevel logLevel = level == warning ? ZrLogger::Warning
                                          : level == error ? ZrLogger::Critical
                                                           : ZrLogger::Info;
    ZR_LOG(s_logger, logLevel, "ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73::LogModel::addEntry", message);
}

// --- RepairTask ----------------------------------------------------------------------------

RepairTask::RepairTask(const ZrInstallationInfo &installation, const QString &programPath, QObject *parent)
    : QObject(parent)
    , m_installation(installation)
    , m_programPath(programPath)
    , m_calls(currentCalls())
{
    // Registered here as well, so a task works with queued connections even when no LogModel was
    // made. Registering a type twice does no harm.
    qRegisterMetaType<LogModel::logLevel>();
}

RepairTask::~RepairTask() = default;

// With the dialog's connections this returns after the GUI thread has handled the message, so the
// list keeps pace with the repair.
void RepairTask::entry(const QString &message, LogModel::logLevel level)
{
    emit logMessage(message, level);
}

// With a LogModel connected the installer's log gets the failure twice: translated through
// addEntry and untranslated from here, the latter under the name in kRunName.
void RepairTask::failure(const QString &translated, const QString &untranslated, int logLevel)
{
    entry(translated, LogModel::error);
    ZR_LOG(s_logger, ZrLogger::ZrLogLevel(logLevel), kRunName, untranslated);
}

void RepairTask::run()
{
    // Stays false when repair throws, so an exception ends in failed just as a false return does.
    bool done = false;
    try {
        done = repair();
    } catch (const std::exception &exception) {
        failure(tr("error: %1").arg(QString::fromLocal8Bit(exception.what())),
                QStringLiteral("error: %1").arg(QString::fromLocal8Bit(exception.what())), ZrLogger::Critical);
    } catch (...) {
        failure(tr("error: unknown exception"), QStringLiteral("error: unknown exception"), ZrLogger::Critical);
    }
    if (done)
        emit finished();
    else
        emit failed();
}

// Works in stages: read the four services, validate them, collect the dependants, install the new
// services, move the dependants, uninstall the old services. Nothing is changed before the install
// stage, so a refusal up to there leaves the system as it was. A later failure is not rolled back;
// instead each stage skips what is already done, and the old services are removed last because
// they are the source of the settings and of the list of dependants.
bool RepairTask::repair()
{
    // Reads one service; false (after the error entries) when the service manager fails.
    const auto read = [this](Service &service) {
        const ZrExpected<ZrServiceUtilities::ZrServiceConfig> config = m_calls.getServiceConfig(service.name);
        if (config) {
            service.config = config.value();
            return true;
        }
        // A missing service is a valid answer: config stays empty and the caller judges what that
        // means.
        if (isMissingService(config.error()))
            return true;
        failure(tr("service config NOT read: \"%1\"").arg(service.name),
                QStringLiteral("service config NOT read: \"%1\"").arg(service.name), ZrLogger::Warning);
        failure(tr("GetLastError: %1, message: %2").arg(config.error().value()).arg(errorMessage(config.error())),
                QStringLiteral("GetLastError: %1, message: %2").arg(config.error().value()).arg(errorMessage(config.error())),
                ZrLogger::Warning);
        return false;
    };

    entry(tr("started"), LogModel::info);

    const QString instance = m_installation.firebirdInstanceName;
    Service correctGuardian{guardianName(instance), {}};
    Service correctServer{serverName(instance), {}};
    entry(tr("get config for firebird guardian service \"%1\"").arg(correctGuardian.name), LogModel::info);
    entry(tr("get config for firebird service \"%1\"").arg(correctServer.name), LogModel::info);
    if (!read(correctGuardian) || !read(correctServer))
        return false;
    entry(tr("for this fix \"%1\" and \"%2\" may not exist").arg(correctGuardian.name, correctServer.name), LogModel::info);

    Service wrongGuardian{kWrongGuardian, {}};
    Service wrongServer{kWrongServer, {}};
    entry(tr("get config for firebird service \"%1\"").arg(wrongGuardian.name), LogModel::info);
    if (!read(wrongGuardian))
        return false;
    entry(tr("get config for firebird service \"%1\"").arg(wrongServer.name), LogModel::info);
    if (!read(wrongServer))
        return false;
    entry(tr("for this fix \"%1\" and \"%2\" need to exist").arg(wrongGuardian.name, wrongServer.name), LogModel::info);

    struct Pair
    {
        Service &correct;
        Service &wrong;
    };
    // Guardian first, then server. The pairs hold references to the four services above, so the
    // loops see what was read into them.
    const Pair pairs[] = {{correctGuardian, wrongGuardian}, {correctServer, wrongServer}};

    // A correct service counts as installed by an earlier run when it runs the wrong one's
    // command line, or when the wrong one is gone already.
    for (const Pair &pair : pairs) {
        if (!pair.correct.exists()) {
            entry(tr("\"%1\" does not exist").arg(pair.correct.name), LogModel::success);
        } else if (!pair.wrong.exists()) {
            entry(tr("\"%1\" exists, installed by an earlier run").arg(pair.correct.name), LogModel::success);
        } else if (pair.correct.config->binaryPathName == pair.wrong.config->binaryPathName) {
            entry(tr("\"%1\" exists with the command line of \"%2\", installed by an earlier run")
                      .arg(pair.correct.name, pair.wrong.name),
                  LogModel::success);
        } else {
            entry(tr("\"%1\" exists").arg(pair.correct.name), LogModel::error);
            return false;
        }
    }
    // A wrong service may be missing only if its correct partner exists, because the settings for
    // a new service are copied from the wrong one. After both loops, a pair without its correct
    // service is therefore sure to have the wrong one.
    for (const Pair &pair : pairs) {
        if (pair.wrong.exists()) {
            entry(tr("\"%1\" exists").arg(pair.wrong.name), LogModel::success);
        } else if (pair.correct.exists()) {
            entry(tr("\"%1\" does not exist, uninstalled by an earlier run").arg(pair.wrong.name), LogModel::success);
        } else {
            entry(tr("\"%1\" does not exist").arg(pair.wrong.name), LogModel::error);
            return false;
        }
    }

    // The name alone does not show which installation a service belongs to. The path does, so a
    // service of this name that runs from another folder stops the repair before any change.
    if (wrongGuardian.exists()) {
        const QString expected = guardianStart(m_programPath);
        const QString path = wrongGuardian.config->binaryPathName;
        entry(tr("guardian path needs to start with \"%1\"").arg(expected), LogModel::info);
        const bool qualifies = path.startsWith(expected);
        entry(tr("guardian path is \"%1\"").arg(path), qualifies ? LogModel::success : LogModel::error);
        if (!qualifies) {
            failure(tr("error: guardian path %1 does not start with %2").arg(path, expected),
                    QStringLiteral("error: guardian path %1 does not start with %2").arg(path, expected),
                    ZrLogger::Critical);
            return false;
        }
    }
    if (wrongServer.exists()) {
        const QString expected = serverStart(m_programPath);
        const QString path = wrongServer.config->binaryPathName;
        entry(tr("firebird path needs to start with \"%1\"").arg(expected), LogModel::info);
        const bool qualifies = path.startsWith(expected);
        entry(tr("firebird path is \"%1\"").arg(path), qualifies ? LogModel::success : LogModel::error);
        if (!qualifies) {
            failure(tr("error: firebird path %1 does not start with %2").arg(path, expected),
                    QStringLiteral("error: firebird path %1 does not start with %2").arg(path, expected),
                    ZrLogger::Critical);
            return false;
        }
    }

    entry(tr("\"Corvella Roradi-1\" found with firebird services \"%1\" and \"%2\" (without suffix)")
              .arg(wrongGuardian.name, wrongServer.name),
          LogModel::info);
    entry(tr("firebird services need to be renamed to \"%1\" and \"%2\"").arg(correctGuardian.name, correctServer.name),
          LogModel::info);
    entry(tr("the services that depend on it need their dependencies changed"), LogModel::info);

    // An existing server is always a key of the map; missing, the services could not be listed.
    QStringList dependants;
    // With the old server gone the list stays empty. An earlier run removes that server after
    // moving its dependants, so none are left to move.
    if (wrongServer.exists()) {
        const auto map = m_calls.getServiceDependencies();
        // A linear search, because the map's own lookup is exact while service names compare
        // without case.
        const auto found = std::find_if(map.begin(), map.end(), [&](const auto &item) {
            return item.first.compare(wrongServer.name, Qt::CaseInsensitive) == 0;
        });
        if (found == map.end()) {
            failure(tr("services that depend on \"%1\" NOT read").arg(wrongServer.name),
                    QStringLiteral("services that depend on \"%1\" NOT read").arg(wrongServer.name), ZrLogger::Warning);
            return false;
        }
        dependants = stopOrder(found->second.dependents, map);
    }
    entry(tr("service that depend on \"%1\": \"%2\"").arg(wrongServer.name, dependants.join(QStringLiteral("\", \""))),
          LogModel::info);

    // The new services take the old server's dependants' place, and a copied dependency on the
    // old server becomes one on the new server.
    const auto movedDependencies = [&](QStringList dependencies) {
        for (QString &name : dependencies) {
            if (name.compare(wrongServer.name, Qt::CaseInsensitive) == 0)
                name = correctServer.name;
        }
        // If a list named both servers, the replacement leaves the new name in it twice. Example:
        // "FirebirdServerCorvellaRoradi" and "FirebirdServerCorvellaRoradi-1" become two equal
        // entries, of which the first is kept.
        dependencies.removeDuplicates();
        return dependencies;
    };

    entry(tr("install firebird and quardian with correct names \"%1\" and \"%2\"").arg(correctServer.name, correctGuardian.name),
          LogModel::info);
    // The server goes first, so a dependency on it that is copied to the guardian names a service
    // that is already registered.
    for (const Pair &pair : {Pair{correctServer, wrongServer}, Pair{correctGuardian, wrongGuardian}}) {
        if (pair.correct.exists()) {
            entry(tr("service already installed \"%1\"").arg(pair.correct.name), LogModel::success);
            continue;
        }
        // The wrong service is sure to exist here: its correct partner is missing, and the
        // validation above refuses a pair in which both are missing.
        const ZrServiceUtilities::ZrServiceConfig &old = *pair.wrong.config;
        if (!m_calls.installService(pair.correct.name, old.displayName,
                                    ZrServiceUtilities::ZrServiceStartType(old.startType),
                                    movedDependencies(old.dependencies), QString(), QString(), old.binaryPathName,
                                    QString())) {
            failure(tr("service NOT installed: \"%1\"").arg(pair.correct.name),
                    QStringLiteral("service NOT installed: \"%1\"").arg(pair.correct.name), ZrLogger::Warning);
            return false;
        }
        entry(tr("service installed \"%1\"").arg(pair.correct.name), LogModel::success);
    }

    entry(tr("add dependencies to new firebird and remove dependencies to old firebird on other services"),
          LogModel::info);
    // Follows the order of stopOrder, so the services that depend on this one have been stopped by
    // the time its turn comes. If one step fails, the dependants already moved keep their new
    // dependency, and the old server is still there for the next run to continue from.
    for (const QString &dependant : dependants) {
        entry(tr("service: %1").arg(dependant), LogModel::info);
        const ZrExpected<ZrServiceUtilities::ZrServiceConfig> read = m_calls.getServiceConfig(dependant);
        if (!read) {
            failure(tr("service config NOT read: \"%1\"").arg(dependant),
                    QStringLiteral("service config NOT read: \"%1\"").arg(dependant), ZrLogger::Warning);
            failure(tr("GetLastError: %1, message: %2").arg(read.error().value()).arg(errorMessage(read.error())),
                    QStringLiteral("GetLastError: %1, message: %2").arg(read.error().value()).arg(errorMessage(read.error())),
                    ZrLogger::Warning);
            return false;
        }
        // A copy of the full configuration in which the dependency list alone is edited, so the
        // other settings are written back as read.
        ZrServiceUtilities::ZrServiceConfig config = read.value();
        // Service names compare without case, as the service manager compares them.
        config.dependencies.erase(std::remove_if(config.dependencies.begin(), config.dependencies.end(),
                                                 [&](const QString &name) {
                                                     return name.compare(wrongServer.name, Qt::CaseInsensitive) == 0;
                                                 }),
                                  config.dependencies.end());
        // The new server may already be listed, for example after an earlier run; it is not added
        // a second time.
        if (!config.dependencies.contains(correctServer.name, Qt::CaseInsensitive))
            config.dependencies.append(correctServer.name);

        entry(tr("stop service \"%1\"").arg(dependant), LogModel::info);
        // Up to 5 retries with a delay of 1000 ms can take seconds, one reason for the worker
        // thread. The service is left stopped: ServiceCalls has no call that starts one.
        if (!m_calls.stopServiceWithRetries(dependant, 5, 1000)) {
            failure(tr("service NOT stopped \"%1\"").arg(dependant),
                    QStringLiteral("service NOT stopped \"%1\"").arg(dependant), ZrLogger::Warning);
            return false;
        }
        entry(tr("service stopped \"%1\"").arg(dependant), LogModel::success);

        // Unlike the bool results of the other calls, a true value here means an error.
        const std::error_code changed = m_calls.changeServiceConfig(dependant, config);
        if (changed) {
            failure(tr("service config NOT changed: \"%1\"").arg(dependant),
                    QStringLiteral("service config NOT changed: \"%1\"").arg(dependant), ZrLogger::Warning);
            failure(tr("GetLastError: %1, message: %2").arg(changed.value()).arg(errorMessage(changed)),
                    QStringLiteral("GetLastError: %1, message: %2").arg(changed.value()).arg(errorMessage(changed)),
                    ZrLogger::Warning);
            return false;
        }
        entry(tr("service config changed: \"%1\", dependency to \"%2\" removed, dependency to \"%3\" added")
                  .arg(dependant, wrongServer.name, correctServer.name),
              LogModel::success);
    }

    // Must come after the loop over the dependants: once the old server is gone, a later run no
    // longer looks for services that depend on it. If the run stops between the two removals, the
    // next one finds the server pair Moved and the guardian pair Installed and removes the
    // guardian.
    for (const Service *wrong : {&wrongServer, &wrongGuardian}) {
        if (!wrong->exists()) {
            entry(tr("service already uninstalled \"%1\"").arg(wrong->name), LogModel::success);
            continue;
        }
        entry(tr("uninstall service \"%1\"").arg(wrong->name), LogModel::info);
        if (!m_calls.uninstallService(wrong->name)) {
            failure(tr("service NOT uninstalled: \"%1\"").arg(wrong->name),
                    QStringLiteral("service NOT uninstalled: \"%1\"").arg(wrong->name), ZrLogger::Warning);
            return false;
        }
        entry(tr("service uninstalled \"%1\"").arg(wrong->name), LogModel::success);
    }
    return true;
}

// --- Dialog --------------------------------------------------------------------------------

Dialog::Dialog(const ZrInstallationInfo &installation, const QString &programPath, QWidget *parent)
    : ZrDialog(parent)
{
    setWindowTitle(tr("fix installation"));

    auto *iconLabel = new ZrLabel(this);
    const QSize iconSize = ZrHighDpi::getDpiAdjustedSize(QSize(32, 32), this);
    iconLabel->setPixmap(ZrStockIcon::info_question(iconSize.width()).pixmap(iconSize));

    auto *caption = new ZrLabel(this);
    caption->setMargin(ZrHighDpi::getDpiAdjustedMargin(7, this));
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("color: #003399; font-weight: bold; font-size: %1px;")
                               .arg(ZrHighDpi::getDpiAdjustedHeight(14, this)));
    caption->setText(tr("Firebird service needs to be renamed."));

    auto *description = new ZrLabel(this);
    description->setMargin(ZrHighDpi::getDpiAdjustedMargin(7, this));
    description->setWordWrap(true);
    description->setText(tr("When upgrading from 7.1 to 7.2, the Firebird service was incorrectly named due to a known "
                            "bug that has since been fixed. In order to start the upgrade to 7.4, the Firebird service "
                            "needs to be renamed."));

    startButton = new ZrCommandLinkButton(tr("start"), this);
    startButton->setIcon(ZrStockIcon::action_ok(16));
    cancelButton = new ZrCommandLinkButton(tr("cancel"), this);
    cancelButton->setIcon(ZrStockIcon::action_cancel(16));
    auto *buttons = new ZrVBoxLayout;
    buttons->addWidget(startButton);
    buttons->addWidget(cancelButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));

    // The task and its thread remove themselves; they may outlive the dialog.
    auto *task = new RepairTask(installation, programPath);
    // The thread starts with an idle event loop and does nothing until the start button's click is
    // queued to the task.
    auto *thread = new QThread;
    thread->start(QThread::InheritPriority);
    // Qt refuses to move an object that has a parent, which is why the task was made without one.
    task->moveToThread(thread);
    auto *model = new LogModel(this);
    auto *list = new ZrListView(this);

    // Blocks the worker until the model has the entry. Emitting logMessage on the GUI thread would
    // deadlock, so run must be reached through the worker's event loop and not called directly
    // from the dialog.
    connect(task, &RepairTask::logMessage, model, &LogModel::addEntry, Qt::BlockingQueuedConnection);
    connect(task, &RepairTask::finished, this, &Dialog::finished);
    connect(task, &RepairTask::failed, this, &Dialog::failed);
    // Start of the clean-up chain: the end of the run deletes the task, its destruction quits the
    // thread, and the finished thread deletes itself. Cancel enters the same chain further down.
    connect(task, &RepairTask::finished, task, &QObject::deleteLater);
    connect(task, &RepairTask::failed, task, &QObject::deleteLater);
    connect(task, &QObject::destroyed, thread, &QThread::quit);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Connected before the task, and slots run in the order of connection: both buttons are
    // disabled before run is queued to the worker.
    connect(startButton, &QAbstractButton::clicked, this, &Dialog::start);
    connect(startButton, &QAbstractButton::clicked, task, &RepairTask::run);
    // After a failed run the task is deleted and Qt has dropped this connection with it, so cancel
    // then just closes the dialog.
    connect(cancelButton, &QAbstractButton::clicked, task, &QObject::deleteLater);
    connect(cancelButton, &QAbstractButton::clicked, this, &QWidget::close);
    // Connected after addEntry, so the new row is in the model when the list scrolls to the
    // bottom.
    connect(task, &RepairTask::logMessage, list, [list] { list->scrollToBottom(); }, Qt::BlockingQueuedConnection);

    // Starts the repair without waiting for the user. Being queued, the click arrives when the
    // event loop runs, after the constructor is done and when the blocking messages can be
    // answered. If the user clicks first, the button is already disabled and this click has no
    // effect.
    QMetaObject::invokeMethod(startButton, "click", Qt::QueuedConnection);

    list->setViewMode(QListView::ListMode);
    list->setModel(model);

    auto *column = new ZrVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    column->addWidget(caption);
    column->addWidget(description);
    column->addWidget(list, 1);
    column->addLayout(buttons);

    auto *row = new ZrHBoxLayout(this);
    const int margin = ZrHighDpi::getDpiAdjustedMargin(7, this);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addLayout(column, 1);

    setMinimumWidth(ZrHighDpi::getDpiAdjustedWidth(400, this));
}

Dialog::~Dialog() = default;

// From here until finished or failed neither button can be pressed, so cancel does not interfere
// with services that are half moved.
void Dialog::start()
{
    startButton->setEnabled(false);
    cancelButton->setEnabled(false);
}

void Dialog::finished()
{
    startButton->setEnabled(true);
    cancelButton->setEnabled(false);
    startButton->setText(tr("continue"));
    // Set before close, because the entry function reads it as soon as exec returns.
    repaired = true;
    close();
}

// Leaves the dialog open so the error entries can be read. Start stays disabled because the task
// is on its way to deletion; another attempt needs a new dialog.
void Dialog::failed()
{
    startButton->setEnabled(false);
    cancelButton->setEnabled(true);
}

bool Dialog::getRepaired() const
{
    return repaired;
}

} // namespace ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73

// Looks without changing anything and decides whether the dialog opens. RepairTask reads and
// validates the services again, so its decisions do not rest on what was found here.
int ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73WithGui(QWidget *parent, const ZrInstallationInfo &installation,
                                                             const QString &productVersion, const QString &programPath)
{
    using namespace ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73;
    const auto log = [](const QString &message) { ZR_LOG(s_logger, ZrLogger::Info, kEntryName, message); };

    log(QStringLiteral("check for fix for wrongly named firebird"));
    if (!check(installation, productVersion))
        return 1;

    const ServiceCalls calls = currentCalls();
    const auto read = [&](const QString &name) {
        log(QStringLiteral("get config for firebird service \"%1\"").arg(name));
        const ZrExpected<ZrServiceUtilities::ZrServiceConfig> config = calls.getServiceConfig(name);
        // Any read error counts as a missing service here, whereas the repair tells the two apart
        // and reports the error.
        return Service{name, config ? std::optional<ZrServiceUtilities::ZrServiceConfig>(config.value()) : std::nullopt};
    };
    const auto logExists = [&](const Service &service) {
        log(QStringLiteral("\"%1\" exists: %2").arg(service.name).arg(service.exists() ? 1 : 0));
    };

    const QString instance = installation.firebirdInstanceName;
    const Service correctGuardian = read(guardianName(instance));
    const Service correctServer = read(serverName(instance));
    log(QStringLiteral("for this fix \"%1\" and \"%2\" may not exist").arg(correctGuardian.name, correctServer.name));
    logExists(correctGuardian);
    logExists(correctServer);

    const Service wrongGuardian = read(kWrongGuardian);
    const Service wrongServer = read(kWrongServer);
    log(QStringLiteral("for this fix \"%1\" and \"%2\" need to exist").arg(wrongGuardian.name, wrongServer.name));
    logExists(wrongGuardian);
    logExists(wrongServer);

    if (wrongGuardian.exists()) {
        log(QStringLiteral("guardian path needs to start with \"%1\"").arg(guardianStart(programPath)));
        log(QStringLiteral("guardian path is \"%1\"").arg(wrongGuardian.config->binaryPathName));
    }
    if (wrongServer.exists()) {
        log(QStringLiteral("firebird path needs to start with \"%1\"").arg(serverStart(programPath)));
        log(QStringLiteral("firebird path is \"%1\"").arg(wrongServer.config->binaryPathName));
    }

    // Applies while a wrong service is left and every pair is in a state that the repair, or an
    // earlier run of it stopped half-way, leaves behind.
    const PairState states[] = {pairState(correctGuardian, wrongGuardian, guardianStart(programPath)),
                                pairState(correctServer, wrongServer, serverStart(programPath))};
    // Same order as states, guardian at 0 and server at 1, so an index names the matching service
    // in the log.
    const Service *correct[] = {&correctGuardian, &correctServer};
    for (int i = 0; i < 2; ++i) {
        // Both pairs must pass, but they may be in different states. Example: a run that stopped
        // after installing the server leaves the guardian at Install and the server at Installed,
        // and the repair applies again.
        switch (states[i]) {
        case PairState::Install:
        case PairState::Moved:
            break;
        case PairState::Installed:
            log(QStringLiteral("\"%1\" has the command line of the service without suffix, installed by an earlier run")
                    .arg(correct[i]->name));
            break;
        case PairState::Conflict:
            log(QStringLiteral("\"%1\" exists with another command line").arg(correct[i]->name));
            return 1;
        case PairState::BothMissing:
        case PairState::WrongPath:
            return 1;
        }
    }
    // Both pairs are Moved here, which is how a completed repair looks, so there is nothing left
    // to do.
    if (!wrongGuardian.exists() && !wrongServer.exists())
        return 1;

    int result = 0;
    // Waits for the dialog to end, which keeps the captured references valid and makes result
    // ready for the return. The task may live longer than this call, but it holds its own copies
    // of the installation, the path and the calls.
    runInGuiThreadAndWait([&] {
        Dialog dialog(installation, programPath, parent);
        dialog.exec();
        result = dialog.getRepaired() ? 2 : 0;
    });
    return result;
}
