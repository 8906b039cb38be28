#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBaseProcessPage.h"

#include <QString>

// The page of the upgrade that does the work: takes the older installation and its database
// server apart, extracts the new version over it, converts the databases to the new server's
// format, rewrites the workstation configuration files and registers the installation again.
// Moves the wizard on by itself.
class CORVELLAINSTALLERLIB_EXPORT ZrUpgradeInstallPage : public ZrBaseProcessPage
{
    Q_OBJECT

public:
    ZrUpgradeInstallPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                         ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                         QWidget *parent = nullptr);
    ~ZrUpgradeInstallPage() override;

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;
    bool stopServices(bool allowAbort) override;

    // The workstation configuration files of the older installation (ZrUpgradeConfigFiles.cpp).
    void convertDemoToTest();
    bool updatePortsInConfigFile(const QString &file);
    bool updateBackendInConfigFile(const QString &file, int port, const QString &host);
    void updateFindServerPortsInConfigFiles();
    void writeImportPathInConfigFiles();

    // Restores both databases from the backup page's files in the new server's format
    // (ZrUpgradeConversion.cpp). False after a failure, which has been reported; the databases
    // are then as they were.
    bool convertDatabases();

    // The full-text search fragments of both data sets.
    void removeOldFulltextFragmentFiles();
    void removeFragmentFiles(const QString &directory);

    // Whether an installation of this version needs its databases converted: older than 7.3
    // (an empty or unreadable version counts as older).
    static bool conversionNeeded(const QString &displayVersion);

protected:
    void startProcess();
    void executeAfterSuccesfullConverting();

    // The conversion step of the setup job; false stops the job.
    virtual bool convertStep();

private:
    void stopOldInstance(const QStringList &services, const QString &instance, const QString &message);
    void removeOldInstance(const QStringList &services, const QString &tool, const QString &instance);
    void extractArchives(int &result);
    // False when the job stopped early.
    bool setupNewServer(bool convert);
    // The installation's own uninstall entry as the install log names it.
    QString ownEntry() const;

    QString m_ownEntry;
    int m_errorsBefore = 0;
};
