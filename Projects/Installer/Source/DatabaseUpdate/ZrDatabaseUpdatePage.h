#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBaseProcessPage.h"
#include "ZrDatabaseConnectionSettings.h"
#include "ZrSqlScriptFile.h"
#include "ZrVersion.h"

#include <QList>
#include <QString>
#include <QStringList>

class ZrConcurrentSqlScriptUpdater;
class ZrProgmeterQtAdapter;

// Brings the product databases of the installation up to the database version this installer
// delivers: the test database ("WorkstationTest.ini") first, then the main one. For each it
// cleans up old event records, runs the missing update scripts through isql-fb, refreshes the
// index statistics and imports the e-mail certificates. The product services are stopped for
// the run and started again at every end of it.
class CORVELLAINSTALLERLIB_EXPORT ZrDatabaseUpdatePage : public ZrBaseProcessPage
{
    Q_OBJECT

public:
    ZrDatabaseUpdatePage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                         ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                         QWidget *parent = nullptr);
    ~ZrDatabaseUpdatePage() override;

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

    static ZrVersion targetVersion();
    // Debian's isql-fb, by the path its package installs.
    static QString toolPath();
    // "name" with pad blanks dropped and inner double quotes doubled, in double quotes.
    static QString quotedIdentifier(const QString &name);

    // True from showPage until the run has ended (finished, failed or stopped at a file).
    bool isRunning() const { return m_running; }

public slots:
    void setDatabaseIsUpToDateMessage(const QString &aMessage);
    void databaseUpdateFinished();
    void addError(const QString &aMessage);
    void countScript();
    void foundRequiredScripts(int aAmountOfScripts);
    void displayExecutedScript(ZrVersion aVersion);

private:
    void startDatabaseUpdate();
    QList<ZrSqlScriptFile> findMissingScriptFiles(const ZrDatabaseConnectionSettings &settings);
    void connectUpdaterSignals();
    void cleanupOrphanedDatabaseNotifications(const ZrDatabaseConnectionSettings &settings);
    void updateDatabaseIndexes(const ZrDatabaseConnectionSettings &settings);
    void updateEmailCertificates(const ZrDatabaseConnectionSettings &settings);
    void upgradeCadDocFilters(const ZrDatabaseConnectionSettings &settings);
    void runPrepareStart(const ZrDatabaseConnectionSettings &settings, const QString &configFile, bool force);
    void connectProgress(ZrProgmeterQtAdapter &adapter);

    // The ends of a run: the working directory back and the services started again.
    void restoreAndStartServices();
    void finishRun();
    // A script, the script lookup or the server failed: no further file is processed.
    void failRun(const QString &message);
    void releaseUpdater();

    ZrDatabaseConnectionSettings connectionSettings;
    ZrConcurrentSqlScriptUpdater *updater = nullptr;
    QString savedCurrentDirectory;
    QStringList configFiles;
    QString currentConfigFile;
    bool m_running = false;
    bool m_directoryChanged = false;
};
