#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBackup.h"
#include "ZrBasePage.h"

#include <QCheckBox>
#include <QStringList>
#include <QTabWidget>

#include <list>
#include <memory>

class ZrPathEnvironmentGuard;

// Backs up the installation's databases before an update or upgrade (backup mode), or puts the
// backups back after a failed update (restore mode): one tab per set of databases (main, and
// test or demo), each run by its backup widget, one set after the other. A set whose run
// failed is started again by the next Next; the page is done only when every set succeeded or
// the user ticked the box to skip the step.
class CORVELLAINSTALLERLIB_EXPORT ZrUpdaterBackupPage : public ZrBasePage
{
    Q_OBJECT

public:
    // One set of databases and the widget that backs it up or restores it.
    struct BackupEntry
    {
        BackupEntry(ZrUpdaterBackupPage *page, const QString &configFile, const QString &name);

        QString name;
        QString configFile;
        QString dataHost;
        QString filesHost;
        QString dataPath;
        QString filesPath;
        QString data1FbkPath;
        QString filesFbkPath;
        ZrBackup backup;
    };

    ZrUpdaterBackupPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                        ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent,
                        ZrBackupMode mode);
    ~ZrUpdaterBackupPage() override;

    bool isPageActive(bool) override;
    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

    // The storage estimate over the pending sets: 1 when every volume has room, else the
    // storage warning's answer (0 only for Cancel).
    int checkFreeSpace();

    // The 16 program files that must not be in use while the databases are saved, joined to
    // the program directory.
    static QStringList programFiles(const QString &programDirectory);

    bool isRunning() const { return running; }
    bool isDone() const { return done; }
    QTabWidget &tabs() { return tabWidget; }
    QCheckBox &checkBox() { return confirmCheckBox; }

private slots:
    void logBackupStatus(QString message);
    void operationCanceled(QString message);
    void operationFinished(int result);
    void start(ZrDatabaseType aType = dtData1);
    void changeState(int state);

private:
    using EntryList = std::list<std::unique_ptr<BackupEntry>>;

    QString configurationDirectory() const;
    void appendEntry(const QString &configFile, const QString &name);
    void fillWidgets();
    // Puts the main connection's port into a firebird.conf that sets none; true when written.
    bool restoreServerPorts();
    void startFirebirdServices();
    bool showBackupWarningDialog();
    bool askOverwrite();
    // Starts the first pending set; false when its start failed (and was reported).
    bool startNextEntry();
    // Hands the page back to the user after a set failed or could not start.
    void stopAfterFailure();
    void completeChain();
    bool canToggleCheckBox() const;
    // A check box draws its text in one line: the confirmation is broken into lines that fit
    // the page's width.
    void fitConfirmationText();
    void resizeEvent(QResizeEvent *event) override;

    QTabWidget tabWidget;
    QCheckBox confirmCheckBox;
    QString confirmationText;
    bool running = false;
    // Output messages of the workers since the run started.
    int outputMessages = 0;
    bool done = false;
    EntryList pendingEntries;
    EntryList processedEntries;
    const ZrBackupMode mode;
    std::unique_ptr<ZrPathEnvironmentGuard> pathGuard;
};
