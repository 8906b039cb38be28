#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"
#include "ZrSetupType.h"

class QStackedWidget;
class ZrAbort;
class ZrCancel;

// The word for what the run did, as the finish page's views name it.
CORVELLAINSTALLERLIB_EXPORT QString finishKindWord(ZrSetupType type);

// The last page of every flow: the completion view with its follow-up advice, or the abort view.
class CORVELLAINSTALLERLIB_EXPORT ZrFinishPage : public ZrBasePage
{
    Q_OBJECT

public:
    ZrFinishPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                 ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent = nullptr);

    bool saveSettings() override;
    // 0 the completion view, 1 the abort view.
    void setCurrentIndex(int index) override;
    void showPage() override;
    void retranslateUi() override;

signals:
    void setConnectButtonToClose();
    void triggeredEnabledCloseMenue(bool enabled);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QStringList antivirusExclusions() const;

    QStackedWidget *m_views;
    ZrCancel *m_completion;
    ZrAbort *m_abort;
};
