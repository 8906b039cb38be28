/*
 * Lets the user pick the kind of installation by button and reports the choice twice, as a number
 * in the settings and as a signal for the wizard.
 */
#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"
#include "ZrSetupType.h"

class QCommandLinkButton;

// The choice between a new full installation and the upgrade of an older one.
class CORVELLAINSTALLERLIB_EXPORT ZrInstallTypePage : public ZrBasePage
{
    Q_OBJECT

public:
    ZrInstallTypePage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                      ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                      QWidget *parent = nullptr);

    bool isPageActive(bool) override;
    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

signals:
    // Emitted once the installation type is stored and before triggerNextPage, so a receiver can
    // adapt the wizard before it moves on.
    void switchSetupType(ZrSetupType type);

public slots:
    void setInstallTypeComplete();
    void setInstallTypeUpgrade();

private:
    void setInstallType(int type);
    int parentWindowHandle();

    QCommandLinkButton *m_fullVersion;
    QCommandLinkButton *m_upgrade;
    // Stays 0 until setInstallType is called.
    int m_installType = 0;
};
