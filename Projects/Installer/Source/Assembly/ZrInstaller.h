#pragma once

#include "CorvellaInstallerLibExport.h"

#include "NextButtonTyp.h"
#include "SetupZrSettings.h"
#include "ZrCryptographicHash.h"
#include "ZrInstallLog.h"
#include "ZrSetupType.h"
#include "ZrWidget.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class QProgressBar;
class QPushButton;
class QStackedWidget;
class ZrAgenda;
class ZrBasePage;
class ZrHBoxLayout;
class ZrLabel;
class ZrVBoxLayout;

// The installer's wizard window: the step list beside the pages of the setup type's page flow
// and the button row below them. Owns the shared state, the install log and every page, and
// checks the setup data beside the program while the user walks through the first pages.
class CORVELLAINSTALLERLIB_EXPORT ZrInstaller : public ZrWidget
{
    Q_OBJECT

public:
    // One page of a flow and its step in the agenda.
    struct PageEntry
    {
        ZrBasePage *page;
        ZrLabel *stepLabel;
    };

    // Makes the page of an id, or null for the wizard's own page.
    using PageFactory = std::function<ZrBasePage *(int pageId, bool showHeaderLine, Setup::ZrSettings *settings,
                                                   const QString *wizardTexts, ZrInstallLog *installLog, QWidget *parent)>;

    explicit ZrInstaller(const ZrSetupType &setupType, QWidget *parent = nullptr);
    ~ZrInstaller() override;

    // Builds the flow and starts the setup-data check; false after telling the user why the
    // wizard cannot run.
    bool init();
    void retranslateUi() override;

    // For tests and the page flows' callers: the shared state, the current flow and the visits.
    Setup::ZrSettings &settings() { return m_settings; }
    const QList<PageEntry *> &pageList() const { return m_pageList; }
    const QList<PageEntry *> &history() const { return m_history; }
    // The page id of an entry, -1 for none.
    int pageId(const PageEntry *entry) const;
    int currentIndex() const;
    const QString *wizardTexts() const { return m_wizardTexts; }

    // For tests only: pages of their own in place of the wizard's; an empty factory restores them.
    static void setPageFactoryForTests(PageFactory factory);

signals:
    void debugKeyKombiPressed();
    void releaseKeyKombiPressed();

public slots:
    void setNextButtonTextTyp(NextButtonTyp typ);
    void setNextEnabled(bool enabled);
    void setAbortEnbled(bool enabled);
    void setBackEnabled(bool enabled);
    void setConnectToCloseButton();
    void nextPage();
    void aborted();
    void writeLogFile(QString aPath);

private slots:
    void backPage();
    void setCloseMenueEnabled(bool enabled);
    void initialCalcHash(int aSize);
    void finishHashChecking(bool aSuccessfull);
    void hashProgress(int value);
    void hashErrorMessageAndAbort(QString aErrorMessage);
    void resetSetupType(ZrSetupType type);
    void showDebugInfos();
    void invisibleDebugInfos();
    void cancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    PageEntry *addPage(int pageId);
    void addPages(std::initializer_list<int> pageIds);
    void updatePageStack();
    void markCurrentStep(int index);
    void updateNextButtonText();
    void showHelpTopic(const QString &topic);
    void startProgram(const QString &path);
    bool startSetupDataCheck();
    void updateBackButton();

    QString m_wizardTexts[27];
    QMap<int, PageEntry *> m_pageMap;
    Setup::ZrSettings m_settings;
    ZrInstallLog m_installLog;
    ZrHBoxLayout *m_mainLayout;
    ZrAgenda *m_agenda;
    ZrVBoxLayout *m_pageColumn;
    QStackedWidget *m_pageStack;
    ZrHBoxLayout *m_buttonRow;
    ZrLabel *m_hashStateLabel;
    QProgressBar *m_hashProgress;
    QPushButton *m_backButton;
    QPushButton *m_nextButton;
    QPushButton *m_cancelButton;
    int m_nextButtonTyp = nbNext;
    ZrCryptographicHash m_hash;
    QString m_agendaSpacer;
    QList<PageEntry *> m_pageList;
    QList<PageEntry *> m_history;
    // While set, closes that do not come from the program itself are refused.
    bool m_closeRefused = false;
};
