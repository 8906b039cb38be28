#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrVersion.h"

#include <QObject>
#include <QString>

// Writes an updater's progress to the debug output, for callers that attach it.
class ZRSQLDATABASESCRIPT_EXPORT ZrConcurrentSqlScriptUpdaterDebugLog : public QObject
{
    Q_OBJECT

public:
    explicit ZrConcurrentSqlScriptUpdaterDebugLog(QObject *parent = nullptr);

    // Every signal of the updater except the two kinds of finish.
    void connectTo(QObject *updater);

public slots:
    void logStartedUpdating();
    void logstoppedUpdating();
    void logFinishedUpdating();
    void logFoundRequiredScripts(int aAmountOfScripts);
    void logStartedExecutingScript(const ZrVersion &aVersion);
    void logFinishedExecutingScript(const ZrVersion &aVersion);
    void logErrored(const QString &aMessage);
};
