/*
 * Declares the wizard page on which the user picks the extent of the uninstall; a click sets
 * m_uninstallType and saveSettings passes it on.
 */
#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"

class QCommandLinkButton;

// The uninstall's choice between removing the program only and removing everything.
class CORVELLAINSTALLERLIB_EXPORT ZrDChooseType : public ZrBasePage
{
    Q_OBJECT

public:
    ZrDChooseType(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                  ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                  QWidget *parent = nullptr);
    ~ZrDChooseType() override;

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

protected:
    // The empty bodies keep the base page's handling of show and hide events from running for this
    // page.
    void showEvent(QShowEvent *) override {}
    void hideEvent(QHideEvent *) override {}

private slots:
    void goCustomUninstall();
    void goFullUninstall();

private:
    QCommandLinkButton *m_programOnlyButton;
    QCommandLinkButton *m_allDataButton;
    int m_uninstallType = 1; // 1 program only, 0 everything
};
