#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"

class QCheckBox;
class QTextEdit;

// The end-user licence: the wizard goes on only once the user has accepted it.
class CORVELLAINSTALLERLIB_EXPORT ZrLicensePage : public ZrBasePage
{
    Q_OBJECT

public:
    ZrLicensePage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                  ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent = nullptr);

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

private slots:
    void changeAccept(int state);

private:
    QTextEdit *m_text;
    QCheckBox *m_accept;
};
