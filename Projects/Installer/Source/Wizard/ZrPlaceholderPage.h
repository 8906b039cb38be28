#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"

// Stands in for a page that is not built yet: no content, and the wizard may always go on.
class CORVELLAINSTALLERLIB_EXPORT ZrPlaceholderPage : public ZrBasePage
{
    Q_OBJECT

public:
    ZrPlaceholderPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                      ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                      QWidget *parent = nullptr);

    bool saveSettings() override;
    void retranslateUi() override;
};
