/*
 * Supervises a program by replacing its ZrProcess each time one ends. A finish or an error leads
 * to respawn, which releases the old process and arms a single-shot timer, and the timer calls
 * start again. Both start and respawn go through stopWaiting first, so the guard holds at most one
 * process and one pending restart. A deliberate stop disconnects the process before ending it,
 * which keeps that end from causing a restart.
 */
#include "ZrProcessGuard.h"

#include "ZrLogger.h"
#include "ZrProcess.h"

#include <QFile>

static const ZrLogger s_logger = ZrLogger::create("ZrUtilities", __FILE__);

namespace {

constexpr int kMinimumRespawnDelay = 10000;
constexpr int kStartTimeout = 10000;
// Used for the terminate stage and again for the kill stage, so one stop can block the thread for
// up to 60000 ms.
constexpr int kStopTimeout = 30000;

} // namespace

ZrProcessGuard::ZrProcessGuard(QObject *parent)
    : QObject(parent)
{
    m_restartTimer.setSingleShot(true);
    m_restartTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_restartTimer, &QTimer::timeout, this, &ZrProcessGuard::start);
}

ZrProcessGuard::~ZrProcessGuard()
{
    stopWaiting(kStopTimeout, kStopTimeout);
}

int ZrProcessGuard::getRespawnDelay() const
{
    // A stored 5000, or the default 0, gives 10000; a stored 15000 is used as it is.
    return m_respawnDelay > kMinimumRespawnDelay ? m_respawnDelay : kMinimumRespawnDelay;
}

QString ZrProcessGuard::toString() const
{
    return QStringLiteral("ZrProcessGuard {RespawnDelay: %1, Program: %2, Arguments: [%3]}")
        .arg(QString::number(getRespawnDelay()), m_program, m_arguments.join(QStringLiteral(", ")));
}

// Called directly and by the restart timer. True means that the launch was requested; a launch
// that fails later is reported through onError.
bool ZrProcessGuard::start()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrProcessGuard::start",
           QStringLiteral("Starting process guard, Guard: %1"), toString());
    if (m_program.isEmpty()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrProcessGuard::start",
               QStringLiteral("Cannot start process guard, Guard: %1, Failure: Program is empty"),
               toString());
        return false;
    }
    // The path is tested as a file, without a search through PATH, so a bare program name is
    // looked for in the current directory. Both checks come before the old process is touched, so
    // a refused start leaves it running.
    if (!QFile::exists(m_program)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrProcessGuard::start",
               QStringLiteral(
                   "Cannot start process guard, Guard: %1, Failure: Program \"%2\" does not exist"),
               toString(), m_program);
        return false;
    }
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrProcessGuard::start",
           QStringLiteral("Ensuring previous process is stopped, Guard: %1"), toString());
    // This also cancels a pending restart, so a manual start during the delay does not lead to a
    // second launch.
    stopWaiting(kStopTimeout, kStopTimeout);

    m_process = new ZrProcess(this);
    m_process->setStartTimeout(kStartTimeout);
    // Connected before the launch so that an error raised early is not missed.
    connect(m_process, &ZrProcess::finished, this, &ZrProcessGuard::onFinished,
            Qt::UniqueConnection);
    connect(m_process, &ZrProcess::errorOccurred, this, &ZrProcessGuard::onError,
            Qt::UniqueConnection);
    m_process->start(m_program, m_arguments, QIODevice::ReadOnly);
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrProcessGuard::start",
           QStringLiteral("Started process, Guard: %1"), toString());
    return true;
}

bool ZrProcessGuard::stopWaiting(int terminateTimeout, int killTimeout)
{
    // A stopped guard stays stopped: a restart scheduled by the last finish or error is dropped.
    m_restartTimer.stop();
    ZrProcess *process = m_process;
    // Cleared before the wait, so a nested call made while waiting finds no process and returns at
    // once.
    m_process = nullptr;
    if (!process)
        return true;
    // From here on the old process can no longer reach onFinished or onError, so stopping it does
    // not schedule a restart.
    disconnect(process, nullptr, this, nullptr);
    const bool stopped = process->stopWaiting(terminateTimeout, killTimeout);
    if (!stopped) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrProcessGuard::stopWaiting",
               QStringLiteral("Failed to stop process, Guard: %1"), toString());
    }
    // The call may come from a signal of this very process, through onFinished or onError;
    // deleting it at once would destroy the sender while it is still emitting.
    process->deleteLater();
    return stopped;
}

// The exit code is only logged: a clean exit with 0 is followed by a restart too.
void ZrProcessGuard::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    ZR_LOG(
        s_logger, ZrLogger::Debug, "ZrProcessGuard::onFinished",
        QStringLiteral("Process finished... respawing, Guard: %1, ExitCode: %2, ExistStatus: %3"),
        toString(), exitCode, int(exitStatus));
    respawn();
}

// A crash is reported both as an error and as a finish. The first report disconnects the process,
// so only one restart is armed.
void ZrProcessGuard::onError(QProcess::ProcessError error)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrProcessGuard::onError",
           QStringLiteral("Process error... respawing, Guard: %1, Error: %2"), toString(),
           int(error));
    respawn();
}

void ZrProcessGuard::respawn()
{
    // stopWaiting cancels a pending restart, so the timer is armed after it.
    stopWaiting(kStopTimeout, kStopTimeout);
    // The delay counts from the end of the stop, not from the moment the program failed.
    m_restartTimer.start(getRespawnDelay());
}
