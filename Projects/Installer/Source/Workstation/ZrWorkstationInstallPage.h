#pragma once

#include "CorvellaInstallerLibExport.h"

#include "SyncIgnoreList.h"
#include "SyncSynchronisation.h"
#include "ZrBaseProcessPage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

// The run page of a workstation installation: when shown it removes what an earlier
// installation of this workstation registered, brings the local program copy up to date from
// the server share, registers file types and links, recreates the workstation directory with
// the uninstaller and writes the uninstall entry. It stops at the first step that fails.
class CORVELLAINSTALLERLIB_EXPORT ZrWorkstationInstallPage : public ZrBaseProcessPage
{
    Q_OBJECT

public:
    ZrWorkstationInstallPage(Setup::ZrSettings *settings, const QString *wizardTexts, ZrInstallLog *installLog,
                             QWidget *parent = nullptr);
    ~ZrWorkstationInstallPage() override;

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

private:
    // False when a step failed; the failure is reported.
    bool installationProcess();
    // The local program directory, or the empty text when it could not be brought up to date.
    QString executeLocalSychronization();
    // The workstation directory, recreated empty, or the empty text when that failed.
    QString createWorkstationDirectory();
    void copyInstaller(const QString &directory);
    void copyCorvellaRoradiIcon(const QString &directory);
    void copyMSVCLibs(const QString &directory);
};

// Adds to the list what a workstation never copies from the share: the server's folders and
// programs directly inside it.
CORVELLAINSTALLERLIB_EXPORT void fillIgnoreList(const std::wstring &share, Sync::IgnoreList &list);

// Why programs must not be copied from the share, or empty: the share's root, or a folder or
// file that the list does not leave out, can be changed by every user, or is a link that leads
// out of the share.
CORVELLAINSTALLERLIB_EXPORT QString shareRefusal(const std::wstring &share, const Sync::IgnoreList &ignoreList);

// The entries of a synchronisation that could not be copied.
struct ZrSyncFailures
{
    int count = 0;
    QStringList firstPaths; // at most three
};

// Brings the target up to date from the share as a workstation does: the share is checked
// (shareRefusal), the server's own files are left out (fillIgnoreList), every other file is
// copied and an entry that fails is counted while the run goes on. addCallbacks registers the
// caller's callbacks. Returns the refusal (nothing copied) or empty; throws Sync::Exception when
// share or target are rejected.
CORVELLAINSTALLERLIB_EXPORT QString
synchroniseProgramShare(const QString &share, const QString &target,
                        const std::function<void(Sync::Synchronisation &)> &addCallbacks, ZrSyncFailures &failures);
