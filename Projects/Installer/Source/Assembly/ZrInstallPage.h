#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBaseProcessPage.h"

#include <QByteArray>
#include <QDir>

// The page of the server installation and the upgrade that does the work: extracts the setup
// data into the chosen folders, sets their permissions and shares, installs the database
// server, writes the configuration files and registers the suite. Moves on by itself when
// everything has run; the work runs on a worker thread.
class CORVELLAINSTALLERLIB_EXPORT ZrInstallPage : public ZrBaseProcessPage
{
    Q_OBJECT

public:
    ZrInstallPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                  ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent = nullptr);

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

protected:
    virtual void startProcess();

    void runInstallation(int &error);
    void setPrivilegs();
    void registerAndConfigure();
    void publishShares();
    bool setSharePermissions(const QString &share, int identifier, int rights, int inheritance = 3);
    void takeOwnership(const QString &directory);
    bool createDirectory(const QDir &directory);

    // The configuration files.
    void writeWorkstationIni(const QString &filePath, const QString &dataFolder);
    void writeWorkstationSetupIni();
    void writeStandardIni(Setup::ZrSettings *settings, const QString &placeholder);
    void writeCadIni();
    // The bytes writeWorkstationIni writes: CR LF lines in Windows-1252.
    QByteArray workstationIniText(const QString &dataFolder) const;

    int mobileAgentPort = 0;
    int mobileAgentTestPort = 0;
    int textControlClientPort = 0;
    int textControlWorkerPort = 0;
    int textControlTestClientPort = 0;
    int textControlTestWorkerPort = 0;

private:
    // Users inside a domain (or when that cannot be told), Everyone outside; a failed query is
    // reported with the note given.
    int sharePrincipal(const QString &note, const QString &separator);
    void replaceFile(const QString &path, const QByteArray &bytes);
};
