/*
 * Prints an updater's signals through qDebug, one slot for each connected signal. connectTo()
 * wires them by signature text, so the updater's class is not needed here, but a wrong name shows
 * up only at run time, as a failed connect with a warning.
 */
#include "ZrConcurrentSqlScriptUpdaterDebugLog.h"

#include <QDebug>

ZrConcurrentSqlScriptUpdaterDebugLog::ZrConcurrentSqlScriptUpdaterDebugLog(QObject *parent)
    : QObject(parent)
{
}

void ZrConcurrentSqlScriptUpdaterDebugLog::connectTo(QObject *updater)
{
    // By name, so that any object with the updater's signals can be attached.
    connect(updater, SIGNAL(startedUpdating()), this, SLOT(logStartedUpdating()));
    // The lower-case s belongs to the slot's name; the text must match the declaration exactly.
    connect(updater, SIGNAL(stoppedUpdating()), this, SLOT(logstoppedUpdating()));
    connect(updater, SIGNAL(finishedUpdating()), this, SLOT(logFinishedUpdating()));
    connect(updater, SIGNAL(foundRequiredScripts(int)), this, SLOT(logFoundRequiredScripts(int)));
    // Qt normalizes a const reference parameter to the plain type, so ZrVersion in the text finds
    // the slot that takes const ZrVersion &.
    connect(updater, SIGNAL(startedExecutingScript(ZrVersion)), this, SLOT(logStartedExecutingScript(ZrVersion)));
    connect(updater, SIGNAL(finishedExecutingScript(ZrVersion)), this, SLOT(logFinishedExecutingScript(ZrVersion)));
    connect(updater, SIGNAL(errored(QString)), this, SLOT(logErrored(QString)));
}

void ZrConcurrentSqlScriptUpdaterDebugLog::logStartedUpdating()
{
    qDebug() << "Started updating...";
}

void ZrConcurrentSqlScriptUpdaterDebugLog::logstoppedUpdating()
{
    qDebug() << "Stopped updating.";
}

void ZrConcurrentSqlScriptUpdaterDebugLog::logFinishedUpdating()
{
    qDebug() << "Finished updating.";
}

void ZrConcurrentSqlScriptUpdaterDebugLog::logFoundRequiredScripts(int aAmountOfScripts)
{
    qDebug() << "Found scripts to execute: " << aAmountOfScripts;
}

void ZrConcurrentSqlScriptUpdaterDebugLog::logStartedExecutingScript(const ZrVersion &aVersion)
{
    qDebug() << "Started executing: " << aVersion.readable();
}

void ZrConcurrentSqlScriptUpdaterDebugLog::logFinishedExecutingScript(const ZrVersion &aVersion)
{
    qDebug() << "Finished executing: " << aVersion.readable();
}

void ZrConcurrentSqlScriptUpdaterDebugLog::logErrored(const QString &aMessage)
{
    qDebug() << "Error: " << aMessage;
}
