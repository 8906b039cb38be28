#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"

class QTextEdit;
class ZrLabel;

// The summary of the chosen directories and settings before a server installation starts.
class CORVELLAINSTALLERLIB_EXPORT ZrConfirmPage : public ZrBasePage
{
    Q_OBJECT

public:
    ZrConfirmPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                  ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent = nullptr);

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

private:
    ZrLabel *m_description;
    ZrLabel *m_caption;
    QTextEdit *m_summary;
};
