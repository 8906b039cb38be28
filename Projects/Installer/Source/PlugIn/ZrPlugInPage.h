#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"

class ZrPlugInImportWin;

// The end of a new server installation, first page: the user marks the plug-in files the
// installation brings below "<program>/Import/Plug-ins"; the marked ones go into the wizard state.
class CORVELLAINSTALLERLIB_EXPORT ZrPlugInPage : public ZrBasePage
{
    Q_OBJECT

public:
    ZrPlugInPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts, ZrInstallLog *installLog,
                 const QString &title, const QString &subTitle, QWidget *parent = nullptr);

    // Skipped while the installer's own database server is still missing.
    bool isPageActive(bool) override;
    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

private:
    ZrPlugInImportWin *m_importWin;
};
