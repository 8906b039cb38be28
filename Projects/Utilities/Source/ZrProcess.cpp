/*
 * Wraps a QProcess and passes its signals on after logging them and updating its own state. A
 * start leads through onStarted, which records the pid, to onFinished or onError. The crash flag
 * set in onError is what lets stopWaiting return at once for a child that is already gone. The
 * blocking waits and the signal path work on the same QProcess, so slots can run while a wait is
 * in progress.
 */
#include "ZrProcess.h"

#include "ZrLogger.h"

#include <QTimer>

#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrUtilities", __FILE__);

ZrProcess::ZrProcess(QObject *parent)
    : QObject(parent)
    , m_process(new QProcess(this))
{
    // The QProcess is a child object of this one and is deleted with it; a QProcess destroyed
    // while its program runs kills that program.
    connect(m_process, &QProcess::started, this, &ZrProcess::onStarted, Qt::UniqueConnection);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &ZrProcess::onFinished, Qt::UniqueConnection);
    connect(m_process, &QProcess::errorOccurred, this, &ZrProcess::onError, Qt::UniqueConnection);
}

ZrProcess::~ZrProcess() = default;

void ZrProcess::start(const QString &program, const QStringList &arguments,
                      QIODevice::OpenMode mode)
{
    if (m_process->state() != QProcess::NotRunning)
        throw std::runtime_error("Cannot start a process that has already been started");
    // A flag left from an earlier crash would make stopWaiting treat the new child as already
    // gone.
    m_crashed = false;
    // Having this object as context keeps the timer from firing after the object is destroyed.
    if (m_startTimeout > 0)
        QTimer::singleShot(m_startTimeout, Qt::CoarseTimer, this, &ZrProcess::onStartTimeout);
    // Nothing reads the child's output; buffered, it would grow for as long as the child runs.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(program, arguments, mode);
}

QProcess::ProcessState ZrProcess::getState() const
{
    return m_process->state();
}

// The code has a meaning only after the child has finished with NormalExit.
int ZrProcess::getExitCode() const
{
    return m_process->exitCode();
}

QProcess::ExitStatus ZrProcess::getExitStatus() const
{
    return m_process->exitStatus();
}

bool ZrProcess::waitForStarted(int msecs)
{
    return m_process->waitForStarted(msecs);
}

// QProcess emits its signals from inside the wait, so onFinished and whatever is connected to
// finished may run before this returns.
bool ZrProcess::waitForFinished(int msecs)
{
    return m_process->waitForFinished(msecs);
}

void ZrProcess::kill()
{
    m_process->kill();
}

void ZrProcess::terminate()
{
    m_process->terminate();
}

// Blocks for up to the sum of both time-outs: with 30000 and 30000 that is 60 seconds. False means
// the child was not seen to end even after the kill.
bool ZrProcess::stopWaiting(int terminateTimeout, int killTimeout)
{
    // A crashed child has no process left to wait for; waiting would only run out both times.
    if (m_process->state() == QProcess::NotRunning || m_crashed)
        return true;
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrProcess::stopWaiting",
           QStringLiteral("Stopping process using terminate, Guard: %1"), toString());
    // A program may handle or ignore this request, which is why the kill below follows when the
    // first wait runs out.
    m_process->terminate();
    if (m_process->waitForFinished(terminateTimeout))
        return true;
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrProcess::stopWaiting",
           QStringLiteral("Stopping process using kill, Guard: %1"), toString());
    m_process->kill();
    if (m_process->waitForFinished(killTimeout))
        return true;
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrProcess::stopWaiting",
           QStringLiteral("Stopping process failed, Guard: %1"), toString());
    return false;
}

QString ZrProcess::toString() const
{
    // One arg call with all the strings replaces the markers in a single pass, so a program
    // argument that contains "%2" is printed as it is.
    return QStringLiteral(
               "Process {State: %1, Pid: %2, WorkingDir: %3, Program: %4, Arguments: [%5]}")
        .arg(QString::number(int(m_process->state())), QString::number(m_processId),
             m_process->workingDirectory(), m_process->program(),
             m_process->arguments().join(QStringLiteral(", ")));
}

void ZrProcess::onStartTimeout()
{
    // The timer is not cancelled when the child starts, so firing after a normal start is the
    // usual case and does nothing.
    if (m_process->state() != QProcess::Starting)
        return;
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrProcess::onStartTimeout",
           QStringLiteral("Process is still starting -> killing it, Process: %1"), toString());
    m_process->kill();
    emit errorOccurred(QProcess::Timedout);
}

void ZrProcess::onStarted()
{
    const qint64 processId = m_process->processId();
    // Without a pid the child is killed and started is not emitted.
    if (processId == 0) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrProcess::onStarted",
               QStringLiteral("Failed to get pid for %1"), toString());
        m_process->kill();
        return;
    }
    // Stored before the signal, so a slot connected to started can already read it with
    // getProcessId.
    m_processId = processId;
    ZR_LOG(s_logger, ZrLogger::Info, "ZrProcess::onStarted",
           QStringLiteral("Process started, Process: %1"), toString());
    emit started();
}

void ZrProcess::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    ZR_LOG(s_logger, ZrLogger::Info, "ZrProcess::onFinished",
           QStringLiteral("Process finished, Process: %1, ExitCode: %2, ExitStatus: %3"),
           toString(), exitCode, int(exitStatus));
    emit finished(exitCode, exitStatus);
}

void ZrProcess::onError(QProcess::ProcessError error)
{
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrProcess::onError",
           QStringLiteral("Process error, Process: %1, Error: %2"), toString(), int(error));
    // After a crash the child's pid is already free again and may name another process.
    if (error == QProcess::Crashed)
        m_crashed = true;
    else
        m_process->kill();
    // Emitted last because a receiver may call stopWaiting from its slot, as ZrProcessGuard does;
    // after a crash it then finds m_crashed set and does not wait.
    emit errorOccurred(error);
}
