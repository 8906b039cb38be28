#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"

#include <QThread>

class ZrCheckSelection;
class ZrInstallItemModel;
class ZrItemHtmlDelegate;
class ZrLabel;
class ZrListView;
class ZrWaitingWin;

// Lets the user pick the server installation an update or an upgrade works on. Next stores the
// choice in the wizard state and runs ZrCheckSelection on a worker thread; the wizard leaves the
// page only after the check passed. The check's messages and questions are shown here.
class CORVELLAINSTALLERLIB_EXPORT ZrChooseInstallation : public ZrBasePage
{
    Q_OBJECT

public:
    ZrChooseInstallation(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                         ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                         QWidget *parent = nullptr);
    ~ZrChooseInstallation() override;

    bool isPageActive(bool) override;
    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;
    void abortPage() override;

    // The folder holding the installer's log files, named in the message of a failed repair.
    // Without one set, the newest "Corvella_logging_*" folder in the temporary folder that is
    // the effective user's own with mode 0700; empty when there is none.
    static void setLoggingDirectory(const QString &directory);
    static QString loggingDirectory();

private slots:
    void showCriticalMessageBox(const QString &aMessage, int aButton = 0x400);
    void finishedCheck(bool aState);
    void failedCheck();
    void showModifiedInstallationDialog(const QString &aMessage);

private:
    void setControlsEnabled(bool enabled);
    void endCheck();

    ZrLabel *m_label;
    ZrListView *m_listView;
    ZrItemHtmlDelegate *m_htmlDelegate;
    ZrInstallItemModel *m_model;
    ZrWaitingWin *m_waitingWindow = nullptr;
    ZrCheckSelection *m_checkSelection = nullptr;
    QThread m_checkThread;
    bool m_mustCheck = true;
    bool m_checkPassed = false;
    bool m_pathsSetManually = false;
};
