#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"
#include "ZrErrorHandler.h"
#include "ZrIRegistry.h"
#include "ZrLabel.h"
#include "ZrOutputMessageType.h"
#include "ZrProgressBar.h"
#include "ZrPushButton.h"
#include "ZrTextEdit.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class ZrCustomDatabaseConfigurations;
class ZrHostAndDatabaseConnectionString;
class ZrInstallLog;

// The base of the wizard pages that carry out work: a status line, a progress bar and a
// detail log that any thread may feed through the "async" operations (carried out in the GUI
// thread), and the installation steps that several run pages share.
class CORVELLAINSTALLERLIB_EXPORT ZrBaseProcessPage : public ZrBasePage
{
    Q_OBJECT

public:
    // One backend service as installBackendAgent registers it.
    struct BackendAgent
    {
        QString configFile;
        QString serviceName;
        QString displayName; // without the installation's suffix
        QString thirdDependency;
        QString extraConfigFilePrefix;
        bool eventLog = false;
        bool start = false;
    };

    ZrBaseProcessPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                      ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                      QWidget *parent = nullptr);
    ~ZrBaseProcessPage() override;

    void showPage() override = 0;
    bool saveSettings() override = 0;
    void retranslateUi() override = 0;

    // Thread-safe reporting: carried out in the GUI thread, at once when called there.
    void asyncDetailAppend(const QString &message, bool bold);
    void asyncError(const QString &message, ZrErrorLevel level);
    void retranslateDetailButton();
    // Waits, keeping the window alive, while the setup data is being checked; false (after
    // abortInstallation) when the check failed.
    bool waitForInstallationFileValidation();
    void copyNewUserData();

    // Database server: 0 or the QFileDevice::FileError of the failed read or write.
    int enableRelaxedAliasChecking();
    int enableWireCrypt();

    // Services of the suite
    bool installBackendAgent(const BackendAgent &agent);
    void registerWin32EventlogForServices();
    void registerEventLogSource(const QString &sourceName, const QString &executable, const QString &directory,
                                ZrInstallLog &installLog);
    void registerBackendEventLogSource(const QString &sourceName, const QString &backendDirectory,
                                       ZrInstallLog &installLog);
    void registerBackendEventLogSources();

    // Shell links
    void createFlamerobinLink();
    // Deletes the recorded links that are link files of ours in the desktop and start-menu
    // folders (never following a link) and empties the list; other entries are skipped.
    void deleteFileLinksFromLog(ZrInstallLog &installLog);

    // Workstation registration and installation records
    void registerWorkstation(const QString &caption);
    void setVersionGuidToCorvellaRoradiIni();
    void writeDefaultLanguage();
    void registerDatabasesToFlamerobin();
    void setPermissionToTempFolder();
    // The suite's shared temporary folder that setPermissionToTempFolder makes.
    static QString commonTempFolder();
    bool setDirectoryPermissions(const QString &path, int trustee, int accessRights, int inheritance);

    // Removal: only a folder of the installation (its program, AppData or database folder or
    // one below them) that removalRefusal lets go.
    void removeDirTree(const QString &path);
    // Deletes the registry keys the log records, except spareKey (case ignored); keys of a
    // shape the installer never records are skipped.
    void removeRegistryEntries(const ZrInstallLog &installLog, const QString &spareKey = QString());

    const QStringList &archiveNames() const { return m_ArchiveNames; }

    // The widgets, for the run pages and the tests.
    ZrLabel &statusLabel() { return m_statusLabel; }
    ZrProgressBar &progressBar() { return m_progressBar; }
    ZrTextEdit &detailText() { return m_detailText; }
    ZrPushButton &detailButton() { return m_detailButton; }
    bool detailsVisible() const { return m_detailsVisible; }

signals:
    void triggeredEnabledCloseMenue(bool enabled);

public slots:
    void syncDetailAppend(const QString &aMessage, bool bold = false);
    void showDetail();
    void checkFinish(int position);
    void changeStatus(int value);
    virtual void setLimit(int limit);
    void __error(const QString &aMessage, ZrErrorLevel aLevel = ZrErrorLevel(1));
    void asyncFileError(const QString &aMessage);
    void unregisterTxTextControl(const QString &aProgramPath);
    bool createFileLinkAndRepaint(const QString &aFilePath, const QString &aLinkPath, const QString &aWorkDir,
                                  const QString &aIconPath = QString(), const QString &aLinkArguments = QString(),
                                  const QString &aLinkDescription = QString());
    void registerApplication();
    void registerFileExtentions(const QString &aProgramPath, const QString &aFilesFdb);
    void createFileLinks(const QString &programPath);
    void registerServices(bool aStart);
    void registerTextControlServer(bool aStart = true);
    void registerBackendService(bool aStart = true);
    bool unregisterService(const QString &serviceName, const QString &displayName, ZrErrorLevel aLevel = ZrErrorLevel(0));
    bool unregisterMobileAgent(ZrErrorLevel aLevel = ZrErrorLevel(0));
    bool unregisterBackendAgent(ZrErrorLevel aLevel = ZrErrorLevel(0));
    bool unregisterBackendDemoAgent(ZrErrorLevel aLevel = ZrErrorLevel(0));
    bool unregisterBackendTestAgent(ZrErrorLevel aLevel = ZrErrorLevel(0));
    bool unregisterMailAgent(ZrErrorLevel aLevel = ZrErrorLevel(0));
    bool unregisterTextAgent(ZrErrorLevel aLevel = ZrErrorLevel(0));
    bool unregisterFindServer(ZrErrorLevel aLevel = ZrErrorLevel(0));
    bool unregisterFindServerDemo(ZrErrorLevel aLevel = ZrErrorLevel(0));
    bool unregisterFindServerTest(ZrErrorLevel aLevel = ZrErrorLevel(0));
    void unregisterServices(ZrErrorLevel aLevel = ZrErrorLevel(0));
    void updateFirebirdFiles();
    void installFirebird();
    void setFirebirdConfig();
    void detectSizeOfProgramAndSetToInstallLog(const QString &aProgramPath);
    virtual bool stopServices(bool allowAbort);
    virtual bool startServices();
    void calcMobileAgentPorts(int &aData, int &aTest);
    int calcTextControlServerPort(int &aClient, int &aWorker, int aOffset = 0);
    void writeRegistryKey(ZrIRegistry::WinKeyRoot aRoot, const QString &aPath, const QString &aKeyName,
                          const QString &aKeyValue, ZrIRegistry::WinValueType aType = ZrIRegistry::REG_SZ);
    void writeUninstallInformations();
    void asyncSetDetailsVisible(bool aVisible);
    void syncSetDetailsVisible(bool aVisible);
    void asyncSetProgressMinimum(int aValue);
    void syncSetProgressMinimum(int aValue);
    void asyncSetProgressMaximum(int aValue);
    void syncSetProgressMaximum(int aValue);
    void asyncSetProgressNonMeasurable();
    void syncSetProgressNonMeasurable();
    void asyncSetProgressValue(int aValue);
    void syncSetProgressValue(int aValue);
    void asyncSetProgressIncreaseValue();
    void syncSetProgressIncreaseValue();
    void asyncDisplayInfo(const QString &aMessage, ZrOutputMessageType aType = omtPlain);
    void syncDisplayInfo(const QString &aMessage, ZrOutputMessageType aType = omtPlain);
    // The status line alone (elided to its width), without a detail line.
    void syncSetStatus(const QString &text);
    void __displayInfo(const QString &aInfo, ZrOutputMessageType aType);
    void __setDetailsVisible(bool aVisible);
    void __setProgressMinimum(int aValue);
    void __setProgressMaximum(int aValue);
    void __setNonMeasurableProgress();
    void __setProgressValue(int aValue);
    void __setProgressIncreaseValue();
    void __writeFileExtractingInfo(const QString &aText, int aType);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // Registers one service of its own process; the command line is built from the vector.
    bool registerSuiteService(const QString &name, const QString &displayName, int startType,
                              const QStringList &dependencies, const QStringList &commandLine,
                              const QString &description);
    void registerFindServer(const QString &name, const QString &displayName, const QString &configFile, bool start,
                            bool test);

    // Extracts the archives of m_ArchiveNames, in their order, that the table names (without
    // regard to case) into its folder, the extractor in the mode given and its signals queued to
    // this page; others are skipped. The result of the last archive: 0 when all were extracted.
    // No readable setup data is the error "The setup data cannot be read.".
    int extractArchives(int mode, const QList<QPair<QString, QString>> &targets);

    // removeDirTree with its retry budget and pause, so that tests need not wait.
    void removeDirTree(const QString &path, int retryBudget, std::chrono::milliseconds pause);

    bool m_detailsVisible = false;
    ZrPushButton m_detailButton;
    QStringList m_ArchiveNames;
    ZrTextEdit m_detailText;
    ZrLabel m_statusLabel;
    ZrProgressBar m_progressBar;
};

// The main database's connection string as configurations with an empty files database and
// the login stored by the installation in the program folder (none: the defaults).
CORVELLAINSTALLERLIB_EXPORT std::shared_ptr<ZrCustomDatabaseConfigurations>
makeCustomDatabaseConfigurations(const ZrHostAndDatabaseConnectionString &mainDatabase, const QString &programPath);

// Deletes one registry key tree recorded by an install log ("<root name>\<path>"); an entry
// of another shape is skipped and logged.
CORVELLAINSTALLERLIB_EXPORT void removeRegistryEntry(const QString &entry);

// Whether the uninstall entry ("HKEY_LOCAL_MACHINE\<path>") exists, without creating it.
CORVELLAINSTALLERLIB_EXPORT bool uninstallEntryExists(const QString &keyPath);
