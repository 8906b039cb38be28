#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"

class ZrLabel;

// The first page of every flow: a greeting that depends on the setup type and the support hints.
class CORVELLAINSTALLERLIB_EXPORT ZrWelcomePage : public ZrBasePage
{
    Q_OBJECT

public:
    ZrWelcomePage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                  ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent = nullptr);

    bool saveSettings() override;
    void retranslateUi() override;

protected:
    // Runs the graphics driver check on every show.
    void showEvent(QShowEvent *event) override;

private:
    ZrLabel *m_title;
    ZrLabel *m_text;
};
