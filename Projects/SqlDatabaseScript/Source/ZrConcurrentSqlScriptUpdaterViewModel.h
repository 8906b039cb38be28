#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrConcurrentSqlScriptUpdater.h"
#include "ZrDatabaseConnectionSettings.h"
#include "ZrSqlScriptFile.h"
#include "ZrVersion.h"

#include <QList>
#include <QObject>
#include <QStringList>

class ZrObservedActiveDatabaseUsers;

// The non-visual half of the update dialogs: runs the missing scripts through the updater,
// watches the other attachments of the database, and says whether an update may start and
// whether the dialog may close. The tool is Debian's isql-fb.
class ZRSQLDATABASESCRIPT_EXPORT ZrConcurrentSqlScriptUpdaterViewModel : public QObject
{
    Q_OBJECT

public:
    ZrConcurrentSqlScriptUpdaterViewModel(const ZrVersion &applicationVersion, const QList<ZrSqlScriptFile> &scripts,
                                          const ZrDatabaseConnectionSettings &settings, QObject *parent = nullptr);
    ~ZrConcurrentSqlScriptUpdaterViewModel() override;

    // The tool the scripts run through.
    static QString toolPath();

    // Starts counting the other attachments: once at once, then every 2000 ms.
    void initialize();
    bool isCloseAllowed() const;
    bool isUpdateAllowed() const;
    bool shouldDisplayActiveUsers() const;
    QStringList neededVersionsAsStrings() const;
    int activeDatabaseSessions() const;
    ZrVersion applicationVersion() const;

signals:
    void activeDatabaseSessionsChanged(int aAmount);
    void started();
    void startedExecutingScript(QString aVersion);
    void amountScriptsExecutedChanged(int aValue);
    void errored(QString aMessage);
    void finished();
    void finishedSuccessfully();

public slots:
    void startUpdate();
    void stopUpdate();

private slots:
    void updateActiveDatabaseSessions(int aAmount);
    void updateAmountOfExecutedScripts();
    void notifyAboutScriptExecution(const ZrVersion &aVersion);

private:
    ZrVersion m_applicationVersion;
    QList<ZrSqlScriptFile> m_neededScripts;
    bool m_updating = false;
    int m_activeDatabaseSessions = -1;
    int m_amountOfExecutedScripts = 0;
    ZrConcurrentSqlScriptUpdater m_updater;
    ZrObservedActiveDatabaseUsers *m_observedUsers;
};
