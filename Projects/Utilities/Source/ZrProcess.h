#pragma once

#include "ZrUtilitiesExport.h"

#include <QIODevice>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs one program as a child process: program and argument list, never a shell. A child that
// is still starting after the start time-out is killed, every process error is answered by a
// kill, and stopWaiting stops the child in two stages (SIGTERM, then SIGKILL). The child's
// output goes to the null device, since nothing reads it. Runs on its thread's event loop.
class ZRUTILITIES_EXPORT ZrProcess : public QObject
{
    Q_OBJECT

public:
    explicit ZrProcess(QObject *parent = nullptr);
    ~ZrProcess() override;

    // Throws std::runtime_error when the child is not in the state NotRunning.
    void start(const QString &program, const QStringList &arguments, QIODevice::OpenMode mode);

    QProcess::ProcessState getState() const;
    int getExitCode() const;
    QProcess::ExitStatus getExitStatus() const;

    qint64 getProcessId() const { return m_processId; }
    void setProcessId(qint64 processId) { m_processId = processId; }
    int getStartTimeout() const { return m_startTimeout; }
    // Milliseconds; 0 arms no start time-out.
    void setStartTimeout(int milliseconds) { m_startTimeout = milliseconds; }

    bool waitForStarted(int msecs);
    bool waitForFinished(int msecs);
    void kill();
    void terminate();

    // Terminates and waits, then kills and waits; true once the child is not running.
    bool stopWaiting(int terminateTimeout, int killTimeout);

    QString toString() const;

signals:
    void started();
    void finished(int exitCode, QProcess::ExitStatus exitStatus);
    void errorOccurred(QProcess::ProcessError error);

private slots:
    void onStartTimeout();
    void onStarted();
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onError(QProcess::ProcessError error);

private:
    QProcess *m_process;
    qint64 m_processId = 0;
    int m_startTimeout = 0;
    // Set while QProcess reports a crash: the child is already reaped, though still Running.
    bool m_crashed = false;
};
