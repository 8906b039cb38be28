#pragma once

#include "ZrUtilitiesExport.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

class ZrProcess;

// Keeps one program running: whenever its process finishes or fails, the process is released
// and the program starts again after the respawn delay (at least 10000 ms). stopWaiting also
// cancels a restart that is pending. Runs on its thread's event loop.
class ZRUTILITIES_EXPORT ZrProcessGuard : public QObject
{
    Q_OBJECT

public:
    explicit ZrProcessGuard(QObject *parent = nullptr);
    ~ZrProcessGuard() override;

    QString getProgram() const { return m_program; }
    void setProgram(const QString &program) { m_program = program; }
    QStringList getArguments() const { return m_arguments; }
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    void setRespawnDelay(int milliseconds) { m_respawnDelay = milliseconds; }
    // The stored delay, but never less than 10000 ms.
    int getRespawnDelay() const;

    QString toString() const;

public slots:
    bool start();
    bool stopWaiting(int terminateTimeout = 30000, int killTimeout = 30000);

private:
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onError(QProcess::ProcessError error);
    void respawn();

    QString m_program;
    QStringList m_arguments;
    int m_respawnDelay = 0;
    ZrProcess *m_process = nullptr;
    QTimer m_restartTimer;
};
