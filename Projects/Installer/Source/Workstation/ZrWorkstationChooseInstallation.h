#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"

#include <memory>

class ZrInstallItemModel;
class ZrItemHtmlDelegate;
class ZrListView;
class ZrRadioButton;

// Chooses the workstation installation the rest of the wizard works on: a new one or an
// existing one to update (workstation install), or the one to remove (workstation uninstall).
// For an existing one Next takes its share, folders, number and install log over.
class CORVELLAINSTALLERLIB_EXPORT ZrWorkstationChooseInstallation : public ZrBasePage
{
    Q_OBJECT

public:
    ZrWorkstationChooseInstallation(Setup::ZrSettings *settings, const QString *wizardTexts, ZrInstallLog *installLog,
                                    QWidget *parent = nullptr);
    ~ZrWorkstationChooseInstallation() override;

    bool isPageActive(bool) override;
    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

public slots:
    // Captions Next "&Update" for true, the plain caption for false. (Enabling Next is the base
    // page's signal of the same name.)
    void changeNextButton(bool aState);

private:
    ZrRadioButton *m_newInstallation;
    ZrRadioButton *m_updateInstallation;
    ZrListView *m_listView;
    std::unique_ptr<ZrItemHtmlDelegate> m_delegate;
    ZrInstallItemModel *m_model;
};
