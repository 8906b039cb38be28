#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"
#include "ZrLabel.h"
#include "ZrProgressBar.h"
#include "ZrPushButton.h"
#include "ZrTextEdit.h"

#include <cstdint>

// The end of a new server installation, second page: imports the marked plug-in files into the
// new main database, then prepares the main and the test database for their first start. Runs
// on the GUI thread when shown and moves on by itself; aborts the installation when the main
// database cannot be reached.
class CORVELLAINSTALLERLIB_EXPORT ZrPlugInInstallPage : public ZrBasePage
{
    Q_OBJECT

public:
    ZrPlugInInstallPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                        ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                        QWidget *parent = nullptr);

    // Skipped while the installer's own database server is still missing.
    bool isPageActive(bool) override;
    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

signals:
    void disableCloseMenue(bool disabled);

protected slots:
    void showDetails();
    void notify(const QString &message);
    void setLimit(int32_t nLimit);
    void start(const QString &message, int32_t nStartValue = 0);
    void progMeter();

private:
    void retranslateDetailsButton();

    ZrLabel m_captionLabel;
    ZrLabel m_messageLabel;
    ZrProgressBar m_progressBar;
    ZrTextEdit m_detailsText;
    ZrPushButton m_detailsButton;
    bool m_detailsVisible = true;
};
