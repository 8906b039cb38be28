#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBaseProcessPage.h"

// The page of the update that does the work: stops the installation's services and database
// server, extracts the new program and program data over the installation (ini files of the
// installation are kept, the new ones land beside them as ".new"), configures and registers the
// installation again and publishes its new version. Waits for Next when done.
class CORVELLAINSTALLERLIB_EXPORT ZrUpdaterInstallPage : public ZrBaseProcessPage
{
    Q_OBJECT

public:
    ZrUpdaterInstallPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                         ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                         QWidget *parent = nullptr);
    ~ZrUpdaterInstallPage() override;

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

public slots:
    // The product services, then the installation's Firebird guardian and server; returns when
    // all have stopped.
    bool stopServices(bool allowAbort) override;
    // The installation's Firebird guardian and server only.
    bool startServices() override;

private:
    bool startProcess();
    void prepareUpdateInstallation();
    void extractArchives(int &result);
    void configureInstallation();
    void publishInstallation();
};
