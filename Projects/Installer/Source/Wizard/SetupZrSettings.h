#pragma once

#include "CorvellaInstallerLibExport.h"

#include "NextButtonTyp.h"
#include "ZrErrorHandler.h"
#include "ZrInstallationInfo.h"
#include "ZrSetupType.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class QWidget;
class ZrRegistryKey;

// The installation kind chosen on the install-type page.
enum ZrInstallType : int {
    itFullInstallation = 0,
    itUpgrade = 3,
};

// True when serviceNames holds one of the suite's service base names followed by the suffix.
CORVELLAINSTALLERLIB_EXPORT bool isServiceSuffixUsed(const QStringList &serviceNames, const QString &suffix);

namespace Setup {

// The wizard's shared state: what the user chose and what the installer found out, the
// existing installations, the installation number and the names and ports derived from it.
// Also relays the pages' navigation signals to the wizard window.
class CORVELLAINSTALLERLIB_EXPORT ZrSettings : public QObject
{
    Q_OBJECT

public:
    // Gets the opened uninstall key of one installation; false skips it.
    using InstallationFilter = std::function<bool(ZrRegistryKey &key)>;

    explicit ZrSettings(ZrSetupType setupType);
    ~ZrSettings() override;

    // Product
    const QString &productName() const { return m_productName; }
    const QString &alternativeProductName() const { return m_alternativeProductName; }
    const QString &productVersion() const { return m_productVersion; }
    const QString &productNameAndVersion() const { return m_productNameAndVersion; }
    const QString &applicationName() const { return m_applicationName; }
    void setApplicationName(const QString &name) { m_applicationName = name; }
    QString productNameWithoutSpaces() const;

    // Run
    bool hasErrors() const { return m_hasErrors; }
    // The errors recorded so far; a page compares it before and after its own run.
    int errorCount() const { return m_errorCount; }
    const ZrSetupType &setupType() const { return m_setupType; }
    // Stores the type and recomputes the defaults for it.
    void setSetupType(ZrSetupType type);
    const ZrInstallType &installType() const { return m_installType; }
    void setInstallType(int type) { m_installType = ZrInstallType(type); }
    bool agreementAccepted() const { return m_agreementAccepted; }
    void setAgreementAccepted(bool accepted) { m_agreementAccepted = accepted; }
    bool startProductOnFinish() const { return m_startProductOnFinish; }
    void setStartProductOnFinish(bool start) { m_startProductOnFinish = start; }
    bool finishedSuccessfully() const { return m_finishedSuccessfully; }
    void setFinishedSuccessfully(bool finished) { m_finishedSuccessfully = finished; }
    bool installFirebird() const { return m_installFirebird; }
    // Also sets firebirdInstalled to the opposite.
    void setInstallFirebird(bool install);
    bool firebirdInstalled() const { return m_firebirdInstalled; }
    void setFirebirdInstalled(bool installed) { m_firebirdInstalled = installed; }
    bool createShares() const { return m_createShares; }
    // False also empties both share names.
    void setCreateShares(bool create);
    bool testOrDemoServer() const { return m_testOrDemoServer; }
    int backendStartType() const { return m_backendStartType; }
    void setBackendStartType(int type) { m_backendStartType = type; }
    int textControlServerStartType() const { return m_textControlServerStartType; }
    void setTextControlServerStartType(int type) { m_textControlServerStartType = type; }
    bool updateExistingWorkstation() const { return m_updateExistingWorkstation; }
    void setUpdateExistingWorkstation(bool update) { m_updateExistingWorkstation = update; }
    bool demoServerInstalled() const { return m_demoServerInstalled; }
    void setDemoServerInstalled(bool installed) { m_demoServerInstalled = installed; }
    int desktopLinkMode() const { return m_desktopLinkMode; }
    // 0 no desktop links, 1 the common desktop, 2 the user's desktop.
    void setDesktopLinkMode(int mode) { m_desktopLinkMode = mode; }
    QStringList plugInFiles() const { return m_plugInFiles; }
    void setPlugInFiles(const QStringList &files) { m_plugInFiles = files; }
    const QString &startProject() const { return m_startProject; }
    int appType() const { return m_appType; }
    const QString &company() const { return m_company; }
    void setCompany(const QString &company) { m_company = company; }
    // 0 not started, 1 running, 2 passed, 3 failed; read and written atomically.
    int setupDataCheckState() const { return m_setupDataCheckState.load(); }
    void setSetupDataCheckState(int state) { m_setupDataCheckState.store(state); }

    // Installation number and names
    int suffix() const { return m_suffix; }
    void setSuffix(int suffix) { m_suffix = suffix < 0 ? 0 : suffix; }
    QString dashSuffix() const;
    QString underscoreSuffix() const;
    const QString &firebirdInstanceName() const { return m_firebirdInstanceName; }
    const QString &alternativeFirebirdInstanceName() const { return m_alternativeFirebirdInstanceName; }
    void setFirebirdInstanceName(const QString &base, int number, bool forceSuffix);
    void setAlternativeFirebirdInstanceName(const QString &name) { m_alternativeFirebirdInstanceName = name; }
    const QString &programShareName() const { return m_programShareName; }
    void setProgramShareName(const QString &name) { m_programShareName = name; }
    const QString &appDataShareName() const { return m_appDataShareName; }
    void setAppDataShareName(const QString &name) { m_appDataShareName = name; }
    const QString &computerName() const { return m_computerName; }
    const QString &uninstallerName() const { return m_uninstallerName; }

    // Service names
    const QString &mailAgentName() const { return m_mailAgentName; }
    void setMailAgentName(const QString &name) { m_mailAgentName = name; }
    const QString &findServerName() const { return m_findServerName; }
    void setFindServerName(const QString &name);
    const QString &findServerDemoName() const { return m_findServerDemoName; }
    void setFindServerDemoName(const QString &name) { m_findServerDemoName = name; }
    const QString &findServerTestName() const { return m_findServerTestName; }
    void setFindServerTestName(const QString &name) { m_findServerTestName = name; }
    const QString &mobileAgentName() const { return m_mobileAgentName; }
    void setMobileAgentName(const QString &name) { m_mobileAgentName = name; }
    const QString &backendAgentName() const { return m_backendAgentName; }
    void setBackendAgentName(const QString &name) { m_backendAgentName = name; }
    const QString &backendDemoAgentName() const { return m_backendDemoAgentName; }
    void setBackendDemoAgentName(const QString &name) { m_backendDemoAgentName = name; }
    const QString &backendTestAgentName() const { return m_backendTestAgentName; }
    void setBackendTestAgentName(const QString &name) { m_backendTestAgentName = name; }
    const QString &textControlServerName() const { return m_textControlServerName; }
    void setTextControlServerName(const QString &name) { m_textControlServerName = name; }

    // Ports and hosts
    int findServerPort() const { return m_findServerPort; }
    void setFindServerPort(int port) { m_findServerPort = port; }
    int findServerTestPort() const { return m_findServerTestPort; }
    void setFindServerTestPort(int port) { m_findServerTestPort = port; }
    const QString &findServerIp() const { return m_findServerIp; }
    void setFindServerIp(const QString &ip) { m_findServerIp = ip; }
    QString databaseHost() const { return m_databaseHost; }
    void setDatabaseHost(const QString &host) { m_databaseHost = host; }
    int firebirdPort() const { return m_firebirdPort; }
    void setFirebirdPort(int port) { m_firebirdPort = port; }
    int firebirdEventPort() const { return m_firebirdEventPort; }
    void setFirebirdEventPort(int port) { m_firebirdEventPort = port; }
    // Moves port to the first port from it (one above when it equals exclude) that binds on
    // every IPv4 address; the distance moved. Without one up to 65535 the port stays and 0.
    int findFreePort(int &port, int exclude);
    void calcFirebirdPorts();
    void calcFindServerPorts();
    // The host (databaseHost when empty), with "/<port>" unless the port is 0 or 3050.
    QString databaseConnectionHost(const QString &host) const;

    // Folders (the four path setters store native separators)
    const QString &programPath() const { return m_programPath; }
    void setProgramPath(const QString &path);
    const QString &appDataPath() const { return m_appDataPath; }
    void setAppDataPath(const QString &path);
    const QString &databasePath() const { return m_databasePath; }
    void setDatabasePath(const QString &path);
    const QString &firebirdPath() const { return m_firebirdPath; }
    void setFirebirdPath(const QString &path);
    QString workstationLocalPath() const { return m_workstationLocalPath; }
    void setWorkstationLocalPath(const QString &path) { m_workstationLocalPath = path; }
    const QString &commonDocumentsPath() const { return m_commonDocumentsPath; }
    const QString &commonDesktopPath() const { return m_commonDesktopPath; }
    const QString &userDesktopPath() const { return m_userDesktopPath; }
    QString desktopPath(bool currentUser) const;
    const QString &startMenuPath() const { return m_startMenuPath; }
    const QString &programFilesPath() const { return m_programFilesPath; }
    const QString &backupDirectory() const { return m_backupDirectory; }
    void setBackupDirectory(const QString &path) { m_backupDirectory = path; }
    const QString &tempFolder() const { return m_tempFolder; }
    void setTempFolder(const QString &path) { m_tempFolder = path; }
    const QString &localProgramPath() const { return m_localProgramPath; }
    void setLocalProgramPath(const QString &path) { m_localProgramPath = path; }
    const QString &serverShare() const { return m_serverShare; }
    void setServerShare(const QString &share) { m_serverShare = share; }
    QString backendPath() const;
    QString workstationIniPath() const;
    // "\\<computer>\<program share>".
    QString programShareUncPath() const;

    // Databases
    const QString &data1DatabaseFile() const { return m_data1DatabaseFile; }
    void setData1DatabaseFile(const QString &file) { m_data1DatabaseFile = file; }
    const QString &filesDatabaseFile() const { return m_filesDatabaseFile; }
    void setFilesDatabaseFile(const QString &file) { m_filesDatabaseFile = file; }
    const QString &data1BackupFile() const { return m_data1BackupFile; }
    void setData1BackupFile(const QString &file) { m_data1BackupFile = file; }
    const QString &filesBackupFile() const { return m_filesBackupFile; }
    void setFilesBackupFile(const QString &file) { m_filesBackupFile = file; }
    // The main and the Files backup of each set of databases, keyed by its configuration file.
    void setBackupFiles(const QString &configFile, const QString &data1, const QString &files)
    {
        m_backupFiles.insert(configFile, {data1, files});
    }
    QPair<QString, QString> backupFiles(const QString &configFile) const { return m_backupFiles.value(configFile); }

    // Environment and files
    // While Firebird is still to be installed removes FIREBIRD and gives PATH back its value
    // at the program's start; otherwise FIREBIRD is the Firebird folder and its "bin" folder
    // goes in front of that PATH.
    void setFirebirdEnvironment();
    bool loadComputerName();
    // "[GlobalSettings]" of "<program folder>/<program name>.ini": StartProject and AppType.
    void loadInstallerIni();
    // Takes the installation as the selected one and reads its Workstation.ini; throws what
    // the ini reader throws.
    void loadWorkstationIni(const ZrInstallationInfo &installation);
    void resetDefaultPaths();

    // Existing installations
    const QList<ZrInstallationInfo> &installations() const { return m_installations; }
    ZrInstallationInfo selectedInstallation() const { return m_selectedInstallation; }
    int searchInstallations(const QString &version, bool add, bool countAll, const InstallationFilter &filter);
    bool readInstallation(const QString &keyPath, const QString &version, bool add);
    bool upgradableProgramFilter(ZrRegistryKey &key) const;
    int upgradableInstallationCount();
    bool isNameUsedByInstallation(const QString &name) const;
    void calcSuffix();
    void initFoldersAndInstallations();

    // Messages
    // Records the message; an error sets hasErrors. Unless quiet it is shown, and an error
    // then aborts the installation. True exactly for a warning.
    bool addMessage(const QString &message, ZrErrorLevel level, QWidget *parent, bool quiet);
    void showErrorReport(QWidget *parent);
    ZrErrorHandler &errorHandler() { return m_errorHandler; }

signals:
    void setCloseMenuEnabled(bool enabled);
    void changeNextEnable(bool state);
    void renameNextButton(NextButtonTyp type);
    void changeCancelEnable(bool state);
    void changeBackEnable(bool state);
    void setConnectButtonToClose();
    void sNextPage();
    void abortInstall();
    void startServices(bool bShowDetail);
    void stopServices(bool bShowDetail);
    void triggerWriteLog(QString aPath);

private:
    void initDefaults();

    bool m_hasErrors = false;
    int m_errorCount = 0;
    ZrErrorHandler m_errorHandler;
    QString m_productName;
    QString m_alternativeProductName;
    QString m_productVersion;
    QString m_productNameAndVersion;
    QString m_applicationName;
    QString m_workstationLocalPath;
    QString m_company;
    bool m_agreementAccepted = false;
    ZrInstallType m_installType = itUpgrade;
    bool m_startProductOnFinish = false;
    bool m_finishedSuccessfully = false;
    bool m_installFirebird = true;
    bool m_firebirdInstalled = true;
    bool m_createShares = true;
    bool m_testOrDemoServer = false;
    int m_backendStartType = 2;
    int m_textControlServerStartType = 3;
    int m_suffix = 0;
    int m_findServerPort = 0;
    int m_findServerTestPort = 0;
    QString m_findServerIp;
    QString m_programPath;
    QString m_appDataPath;
    QString m_databasePath;
    QString m_computerName;
    QString m_mailAgentName;
    QString m_findServerName;
    QString m_findServerDemoName;
    QString m_findServerTestName;
    QString m_mobileAgentName;
    QString m_backendAgentName;
    QString m_backendDemoAgentName;
    QString m_backendTestAgentName;
    QString m_textControlServerName;
    QString m_databaseHost;
    int m_firebirdPort = 0;
    int m_firebirdEventPort = 0;
    QString m_programShareName;
    QString m_appDataShareName;
    QString m_commonDocumentsPath;
    QString m_commonDesktopPath;
    QString m_userDesktopPath;
    QString m_startMenuPath;
    QString m_programFilesPath;
    int m_appType = 0;
    ZrSetupType m_setupType;
    QString m_backupDirectory;
    QString m_tempFolder;
    QString m_localProgramPath;
    std::optional<int> m_upgradableCount;
    QString m_serverShare;
    QString m_data1DatabaseFile;
    QString m_filesDatabaseFile;
    QString m_data1BackupFile;
    QString m_filesBackupFile;
    QMap<QString, QPair<QString, QString>> m_backupFiles;
    QString m_firebirdPath;
    QString m_firebirdInstanceName;
    QString m_alternativeFirebirdInstanceName;
    QList<ZrInstallationInfo> m_installations;
    QString m_uninstallerName;
    bool m_updateExistingWorkstation = false;
    bool m_demoServerInstalled = false;
    int m_desktopLinkMode = 1;
    QStringList m_plugInFiles;
    QString m_startProject;
    ZrInstallationInfo m_selectedInstallation;
    std::atomic<int> m_setupDataCheckState{0};
};

} // namespace Setup
