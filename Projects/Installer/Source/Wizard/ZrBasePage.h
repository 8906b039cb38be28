#pragma once

#include "CorvellaInstallerLibExport.h"

#include "NextButtonTyp.h"
#include "ZrMessageBox.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class ZrFileExtractor;
class ZrInstallLog;
class ZrPageHeader;
class ZrVBoxLayout;

namespace Setup {
class ZrSettings;
}

// The service manager calls the page's service helpers make; tests put their own in place.
struct ZrPageServiceCalls
{
    std::function<bool(const QString &name, int retries, int delayMs)> startServiceWithRetries;
    std::function<bool(const QString &name, int retries, int delayMs)> stopServiceWithRetries;
    std::function<QStringList()> getServiceNames;
    std::function<QStringList(const QStringList &names, qint64 timeoutMs)> stopServicesAndDependencies;
    std::function<void(int ms)> sleep;
};

// The base of every wizard page: the header above the page's own widgets, the wizard's shared
// state, and the signals through which the page drives the wizard's buttons and navigation
// (relayed by the shared state). Also the helpers that start and stop the product's services.
class CORVELLAINSTALLERLIB_EXPORT ZrBasePage : public QWidget
{
    Q_OBJECT

public:
    ZrBasePage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts, ZrInstallLog *installLog,
               const QString &title, const QString &subTitle, QWidget *parent = nullptr);
    ~ZrBasePage() override;

    void setTitle(const QString &title);
    void setSubTitle(const QString &subTitle);

    // False skips the page when the wizard moves forward.
    virtual bool isPageActive(bool);
    // Called before the wizard leaves the page forward; false keeps the wizard on it.
    virtual bool saveSettings() = 0;
    // The final page's view: 1 after an abort.
    virtual void setCurrentIndex(int index);
    // Called each time the page becomes current.
    virtual void showPage();
    // Overrides call this body first.
    virtual void retranslateUi() = 0;
    // Called on every visited page when the wizard is aborted.
    virtual void abortPage();

    bool startServiceAsking(const QString &serviceName, bool allowIgnore);
    bool stopServiceAsking(const QString &serviceName, bool allowAbort);
    int askStartServiceFailed(const QStringList &serviceNames, bool ignoreOffered);
    int askStartServiceFailed(const QString &serviceName, bool ignoreOffered);
    int askStopServicesFailed(const QStringList &serviceNames, bool allowAbort);
    int askStopServicesFailed(const QString &serviceName, bool allowAbort);
    // ZrWarning with this page as parent, shown in the GUI thread whichever thread calls.
    int showWarning(const QString &title, const QString &text, Zr::MessageBoxButtons buttons,
                    Zr::MessageBoxButton defaultButton);

    // Returns the calls used before.
    static ZrPageServiceCalls setServiceCalls(const ZrPageServiceCalls &calls);

signals:
    void changeNextButton(bool enabled);
    void triggerRenameNextButton(NextButtonTyp type);
    void changeCancelButton(bool enabled);
    void changeBackButton(bool enabled);
    void triggerNextPage();
    void abortInstallation();

protected slots:
    // False only when the user chose Abort.
    bool stopServices(bool allowAbort);
    // Always true.
    bool startServices();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    ZrVBoxLayout *m_layout;
    Setup::ZrSettings *m_settings;
    const QString *m_wizardTexts;
    ZrInstallLog *m_installLog;
    ZrPageHeader *m_header;
};

// The setup-data extractor over the setup data beside the program with its archive table read;
// null when that fails. The caller owns it.
CORVELLAINSTALLERLIB_EXPORT ZrFileExtractor *createFileExtractor(const QString *wizardTexts, QObject *parent);
