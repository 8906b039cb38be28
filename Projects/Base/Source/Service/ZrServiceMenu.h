#pragma once

#include "ZrBaseExport.h"

#include <QMenu>

class QAction;

// The "&Service" menu: the ways of reaching the maker's support.
class ZRBASE_EXPORT ZrServiceMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ZrServiceMenu(QWidget *parent = nullptr);
    ~ZrServiceMenu() override;

    void retranslateUi();

public slots:
    void excecuteHotlineInformation();
    void excecuteServiceEmail();
    void excecuteServiceFax();
    void excecuteServicePack();
    void excecuteUpgradeRequest();
    void excecuteServiceOverview();
    void excecuteRemoteControl();
    void excecuteRemotePresentation();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The mail-to link of the service e-mail, fully encoded.
    QString serviceMailBody() const;

    QAction *m_hotlineInformation;
    QAction *m_serviceEmail;
    QAction *m_serviceFax;
    QAction *m_servicePack;
    QAction *m_upgradeRequest;
    QAction *m_serviceOverview;
    QAction *m_remoteControl;
    QAction *m_remotePresentation;
};

// Single entries of the menu for callers without one; each needs the application object.
extern "C" {
ZRBASE_EXPORT void OpenDownloadServicePack();
ZRBASE_EXPORT void OpenRemoteControl();
ZRBASE_EXPORT void OpenRemotePresentation();
ZRBASE_EXPORT void OpenUpgradeRequestForm();
ZRBASE_EXPORT void SendServiceEmail();
}
