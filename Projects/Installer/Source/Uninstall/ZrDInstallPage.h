#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBaseProcessPage.h"

#include <QStringList>

#include <functional>

// Removes an installation: reads its uninstall entry into the wizard state, then stops and
// unregisters its services, removes its database server instance, files, shares and registry
// keys on a worker thread.
class CORVELLAINSTALLERLIB_EXPORT ZrDInstallPage : public ZrBaseProcessPage
{
    Q_OBJECT

public:
    using ZrBaseProcessPage::ZrBaseProcessPage;
    ~ZrDInstallPage() override;

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

    bool readLogInformation();
    void deinstallFirebird();
    void removeFiles();
    bool removeFileLinks(const QStringList &paths);
    void addUninstallPath(const QString &path);
    bool removeShares();
    void removeEmptyParentDirectory(const QString &path);

    const QStringList &uninstallPaths() const { return m_UninstallPaths; }

protected:
    // The value of the command line's "/GUID=" switch, empty without one.
    virtual QString commandLineIdentifier() const;

private:
    QStringList m_UninstallPaths;
};
