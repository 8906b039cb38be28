/*
 * Gives wizard pages their header, their links to the shared settings object and helpers that
 * start and stop services, asking the user when that fails. A page emits its button and navigation
 * signals, and the constructor connects them to Setup::ZrSettings, so a page needs no pointer to
 * the wizard. The service helpers take a copy of the replaceable call table, try several times,
 * and then ask through showWarning(), which moves the dialog to the GUI thread. Their loops block
 * the calling thread until the service responds or the user gives up where that is offered.
 */
#include "ZrBasePage.h"

#include "SetupZrSettings.h"
#include "ZrGuiThread.h"
#include "ZrLogger.h"
#include "ZrMaker.h"
#include "ZrPageHeader.h"
#include "ZrServiceUtilities.h"
#include "ZrTarFileExtractor.h"
#include "ZrVBoxLayout.h"

#include <QMutex>
#include <QThread>

#include <memory>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

constexpr int kRetries = 5;
constexpr int kRetryDelayMs = 1000;

ZrPageServiceCalls defaultServiceCalls()
{
    return {ZrServiceUtilities::startServiceWithRetries, ZrServiceUtilities::stopServiceWithRetries,
            [] { return ZrServiceUtilities::getServiceNames(); }, ZrServiceUtilities::stopServicesAndDependencies,
            [](int ms) { QThread::msleep(ulong(ms)); }};
}

QMutex s_serviceCallsMutex;
ZrPageServiceCalls s_serviceCalls = defaultServiceCalls();

// Returns a copy, so the lock is not held during slow service calls or dialogs. A helper already
// running keeps the table it started with when setServiceCalls() swaps it.
ZrPageServiceCalls serviceCalls()
{
    QMutexLocker lock(&s_serviceCallsMutex);
    return s_serviceCalls;
}

} // namespace

ZrBasePage::ZrBasePage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                       ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent)
    : QWidget(parent)
    , m_layout(new ZrVBoxLayout)
    , m_settings(settings)
    , m_wizardTexts(wizardTexts)
    , m_installLog(installLog)
    , m_header(new ZrPageHeader(showHeaderLine, title, subTitle, this))
{
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_layout->addWidget(m_header);
    setLayout(m_layout);

    // Qualified because virtual dispatch in a constructor stops at this class, where the function
    // is pure; an unqualified call would be undefined. Derived pages have to fill their own texts
    // themselves.
    ZrBasePage::retranslateUi();

    connect(this, &ZrBasePage::changeNextButton, settings, &Setup::ZrSettings::changeNextEnable);
    connect(this, &ZrBasePage::triggerRenameNextButton, settings, &Setup::ZrSettings::renameNextButton);
    connect(this, &ZrBasePage::changeCancelButton, settings, &Setup::ZrSettings::changeCancelEnable);
    connect(this, &ZrBasePage::changeBackButton, settings, &Setup::ZrSettings::changeBackEnable);
    connect(this, &ZrBasePage::triggerNextPage, settings, &Setup::ZrSettings::sNextPage);
    connect(this, &ZrBasePage::abortInstallation, settings, &Setup::ZrSettings::abortInstall);
}

ZrBasePage::~ZrBasePage() = default;

void ZrBasePage::setTitle(const QString &title)
{
    m_header->setTitle(title);
}

void ZrBasePage::setSubTitle(const QString &subTitle)
{
    m_header->setSubTitle(subTitle);
}

bool ZrBasePage::isPageActive(bool)
{
    return true;
}

void ZrBasePage::setCurrentIndex(int)
{
}

void ZrBasePage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrBasePage::showPage", QStringLiteral("enter ZrBasePage::showPage()"));
    // Undoes a Next button disabled earlier; an override that wants it disabled has to emit false
    // after calling this.
    emit changeNextButton(true);
}

void ZrBasePage::retranslateUi()
{
    m_header->retranslateUi();
}

void ZrBasePage::abortPage()
{
}

void ZrBasePage::showEvent(QShowEvent *)
{
}

void ZrBasePage::hideEvent(QHideEvent *)
{
}

bool ZrBasePage::startServices()
{
    // The results are dropped: a service the user chooses to ignore does not keep the later ones
    // from being tried.
    for (const QString &name : {m_settings->findServerName(), m_settings->findServerTestName(), m_settings->mailAgentName(),
                                m_settings->textControlServerName(), m_settings->backendAgentName(),
                                m_settings->backendTestAgentName()})
        startServiceAsking(name, true);
    return true;
}

bool ZrBasePage::startServiceAsking(const QString &serviceName, bool allowIgnore)
{
    const ZrPageServiceCalls calls = serviceCalls();
    if (calls.startServiceWithRetries(serviceName, kRetries, kRetryDelayMs))
        return true;
    // Ignore appears from the third question on, after three failed calls: failures is 0 and 1 for
    // the first two questions. Any other answer tries again, so without allowIgnore the loop ends
    // only when the service starts.
    for (int failures = 0;; ++failures) {
        const bool ignoreOffered = allowIgnore && failures >= 2;
        if (askStartServiceFailed(serviceName, ignoreOffered) == Zr::Ignore)
            return false;
        if (calls.startServiceWithRetries(serviceName, kRetries, kRetryDelayMs))
            return true;
    }
}

bool ZrBasePage::stopServiceAsking(const QString &serviceName, bool allowAbort)
{
    const ZrPageServiceCalls calls = serviceCalls();
    // Each pass is one full call with its retries; any answer but Abort starts another, and
    // without allowAbort only success ends the loop.
    while (!calls.stopServiceWithRetries(serviceName, kRetries, kRetryDelayMs)) {
        if (askStopServicesFailed(serviceName, allowAbort) == Zr::Abort)
            return false;
    }
    return true;
}

bool ZrBasePage::stopServices(bool allowAbort)
{
    const ZrPageServiceCalls calls = serviceCalls();
    const QStringList installed = calls.getServiceNames();
    QStringList remaining;
    for (const QString &name :
         {m_settings->findServerName(), m_settings->findServerDemoName(), m_settings->findServerTestName(),
          m_settings->mailAgentName(), m_settings->backendAgentName(), m_settings->backendDemoAgentName(),
          m_settings->backendTestAgentName(), m_settings->textControlServerName()}) {
        // Names that are unset or not installed are left out, as they could not be reported
        // stopped and the loop below would go on asking.
        if (!name.isEmpty() && installed.contains(name, Qt::CaseSensitive))
            remaining.append(name);
    }
    for (;;) {
        // Up to five attempts with a one-second pause between them, so four pauses before the
        // question. Each attempt passes on only the services still left, for example three, then
        // one after two have stopped.
        for (int attempt = 1; attempt <= kRetries && !remaining.isEmpty(); ++attempt) {
            const QStringList stopped = calls.stopServicesAndDependencies(remaining, -1);
            // removeAll() also clears a name listed twice and ignores names that are not in the
            // list, such as a dependency's.
            for (const QString &name : stopped)
                remaining.removeAll(name);
            if (!remaining.isEmpty() && attempt < kRetries)
                calls.sleep(kRetryDelayMs);
        }
        if (remaining.isEmpty())
            return true;
        if (askStopServicesFailed(remaining, allowAbort) == Zr::Abort)
            return false;
    }
}

int ZrBasePage::askStartServiceFailed(const QStringList &serviceNames, bool ignoreOffered)
{
    QString text = tr("The following services could not be started:<p><i>%1</i></p>Sometimes it takes a little bit "
                      "longer to start certain services. Please wait a moment and press <b>Retry</b> to try "
                      "again.<br><br>If the services cannot be started please contact our hotline on ")
                       .arg(serviceNames.join(QStringLiteral("<br>")))
                   + QLatin1String(ZrMaker::SupportTelephone) + QLatin1Char('.');
    Zr::MessageBoxButtons buttons = Zr::Retry;
    if (ignoreOffered) {
        text += tr(" <br><br>You may ignore this problem, but the service will not be available!");
        buttons |= Zr::Ignore;
    }
    return showWarning(tr("Service could not be started"), text, buttons, Zr::Retry);
}

int ZrBasePage::askStartServiceFailed(const QString &serviceName, bool ignoreOffered)
{
    return askStartServiceFailed(QStringList{serviceName}, ignoreOffered);
}

int ZrBasePage::askStopServicesFailed(const QStringList &serviceNames, bool allowAbort)
{
    const QString text = tr("The following services could not be stopped:<p><i>%1</i></p>Sometimes it takes a little "
                            "bit longer to stop certain services. Please wait a moment and press <b>Retry</b> to try "
                            "again.<br><br>If the services cannot be stopped please contact our hotline on ")
                             .arg(serviceNames.join(QStringLiteral("<br>")))
                         + QLatin1String(ZrMaker::SupportTelephone) + QLatin1Char('.');
    Zr::MessageBoxButtons buttons = Zr::Retry;
    if (allowAbort)
        buttons |= Zr::Abort;
    return showWarning(tr("Services could not be stopped"), text, buttons, Zr::Retry);
}

int ZrBasePage::askStopServicesFailed(const QString &serviceName, bool allowAbort)
{
    return askStopServicesFailed(QStringList{serviceName}, allowAbort);
}

int ZrBasePage::showWarning(const QString &title, const QString &text, Zr::MessageBoxButtons buttons,
                            Zr::MessageBoxButton defaultButton)
{
    int pressed = Zr::NoButton;
    // pressed is captured by reference, so the call must not return before the dialog has closed
    // and the lambda has written the answer.
    runInGuiThreadAndWait([&] { pressed = ZrWarning(this, title, text, buttons, defaultButton); });
    return pressed;
}

ZrPageServiceCalls ZrBasePage::setServiceCalls(const ZrPageServiceCalls &calls)
{
    QMutexLocker lock(&s_serviceCallsMutex);
    // The old table goes back to the caller, who can restore it with a second call.
    ZrPageServiceCalls previous = s_serviceCalls;
    s_serviceCalls = calls;
    return previous;
}

ZrFileExtractor *createFileExtractor(const QString *wizardTexts, QObject *parent)
{
    auto extractor = std::make_unique<ZrTarFileExtractor>(wizardTexts, parent);
    // open() returns a true value on failure; the unique_ptr then deletes the extractor before
    // null is returned.
    if (extractor->open())
        return nullptr;
    return extractor.release();
}
