#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrSqlScriptFile.h"
#include "ZrVersion.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

class ZrConcurrentSqlScriptUpdaterPrivate;
class ZrDatabaseConnectionSettings;

// Runs update scripts one after another, each through its own ZrSqlScriptExecutor, continuing
// from the signals of the tool's process, so the owning thread is never blocked. The first
// failing script stalls the run: errored() carries the tool's standard-error text and nothing
// follows. An error, once noted, stays noted for the lifetime of the updater.
class ZRSQLDATABASESCRIPT_EXPORT ZrConcurrentSqlScriptUpdater : public QObject
{
    Q_OBJECT

public:
    ZrConcurrentSqlScriptUpdater(const ZrDatabaseConnectionSettings &settings, const QString &toolPath,
                                 QObject *parent = nullptr);
    ~ZrConcurrentSqlScriptUpdater() override;

    // Begins a run, or queues the scripts behind those of the running (or stalled) one.
    // An empty list starts nothing: when idle, the run ends at once with the finish signals.
    void start(const QList<ZrSqlScriptFile> &scripts);
    // Noted only; reported by stoppedUpdating() when the run ends.
    void stop();
    // Whether the current script's tool has ended; false before the first script.
    bool isFinished() const;

signals:
    void startedUpdating();
    void stoppedUpdating();
    void finishedUpdating();
    void finishedUpdatingSuccessfully();
    void finishedUpdatingWithErrors();
    void foundRequiredScripts(int aAmountOfScripts);
    void startedExecutingScript(ZrVersion aVersion);
    void finishedExecutingScript(ZrVersion aVersion);
    void errored(QString aMessage);

private slots:
    void notifyAboutFinish();
    void noteError();
    void updateScriptFinished();
    void updateScriptError(QByteArray standardOutput, QByteArray standardError);

private:
    void startFirstScript();

    std::unique_ptr<ZrConcurrentSqlScriptUpdaterPrivate> d;
};

Q_DECLARE_METATYPE(ZrVersion)
