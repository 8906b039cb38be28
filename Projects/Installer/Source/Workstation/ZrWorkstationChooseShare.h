#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"

#include <QString>

class QLineEdit;
class QToolButton;
class ZrHBoxLayout;
class ZrLabel;

// Asks for the server's program share a workstation is installed from, checks that it holds
// a server installation of this version and takes the databases, the AppData share and the
// database login of the server's configuration over.
class CORVELLAINSTALLERLIB_EXPORT ZrWorkstationChooseShare : public ZrBasePage
{
    Q_OBJECT

public:
    ZrWorkstationChooseShare(Setup::ZrSettings *settings, const QString *wizardTexts, ZrInstallLog *installLog,
                             QWidget *parent = nullptr);
    ~ZrWorkstationChooseShare() override;

    bool isPageActive(bool) override;
    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

    // True when the folder holds the suite's core files, "Workstation.ini" and a program of
    // version 7.4.
    static bool isValidShare(const QString &share);
    const QString &lastMessage() const { return m_lastMessage; }

signals:
    void errorMessage(QString aText);

public slots:
    void browseShare();
    void showMessage(QString aMessage);
    void shareChanged();

private:
    // The share named in "WorkstationSetup.ini" of the current folder, if any.
    void readPresetShare();

    ZrLabel *m_infoLabel;
    ZrHBoxLayout *m_shareRow;
    ZrLabel *m_shareLabel;
    QLineEdit *m_shareField;
    QToolButton *m_browseButton;
    ZrLabel *m_messageLabel;
    QString m_lastMessage;
};
