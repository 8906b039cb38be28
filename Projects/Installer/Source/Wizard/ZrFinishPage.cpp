/*
 * Ends a setup run with either the completion view or the abort view, held in one stacked widget.
 * The view has to be chosen with setCurrentIndex() before showPage(), which marks the run as
 * successful only if the completion view is current. showPage() then sets the wizard buttons,
 * gives follow-up advice that depends on the setup type, and finally asks the settings for the
 * error report.
 */
#include "ZrFinishPage.h"

#include "SetupZrSettings.h"
#include "ZrAbort.h"
#include "ZrCancel.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrVBoxLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QStackedWidget>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// The parent folder, else the path itself, in native separators.
QString parentFolder(const QString &path)
{
    // cdUp() fails at a root and when the parent does not exist; the path itself is then used. On
    // Windows "C:/Corvella/Program" gives "C:\Corvella", while "D:/" stays "D:\".
    QDir dir(path);
    if (dir.cdUp())
        return QDir::toNativeSeparators(dir.absolutePath());
    return QDir::toNativeSeparators(path);
}

} // namespace

QString finishKindWord(ZrSetupType type)
{
    // A free function has no tr() of its own, so this stands in for it and looks the words up in
    // the page's translation context.
    const auto tr = [](const char *text) { return QCoreApplication::translate("ZrFinishPage", text); };
    switch (type) {
    case stUninstall:
        return tr("deinstallation");
    case stUpdate:
        return tr("update installation");
    case stUpgrade:
        return tr("upgrade installation");
    case stWorkstationsInstall:
        return tr("workstation installation");
    case stWorkstationUninstall:
        return tr("workstation deinstallation");
    // Covers stInstall and also stWorkstationUpdate, which has no word of its own here.
    default:
        return tr("installation");
    }
}

ZrFinishPage::ZrFinishPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                           ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
    , m_views(new QStackedWidget(this))
    , m_completion(new ZrCancel(settings, wizardTexts))
    , m_abort(new ZrAbort(settings, wizardTexts))
{
    // The order of the two calls sets the indexes: 0 is the completion view, 1 the abort view.
    // setCurrentIndex() and the test in showPage() depend on it.
    m_views->addWidget(m_completion);
    m_views->addWidget(m_abort);
    m_layout->addWidget(m_views);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The page reaches the settings object through these two signals, so they must be connected
    // before showPage() emits them.
    connect(this, &ZrFinishPage::setConnectButtonToClose, settings, &Setup::ZrSettings::setConnectButtonToClose);
    connect(this, &ZrFinishPage::triggeredEnabledCloseMenue, settings, &Setup::ZrSettings::setCloseMenuEnabled);
    retranslateUi();
}

bool ZrFinishPage::saveSettings()
{
    return true;
}

void ZrFinishPage::setCurrentIndex(int index)
{
    m_views->setCurrentIndex(index);
}

// Left empty so that the inherited handler does not run on a show event; the work of this page is
// done in showPage().
void ZrFinishPage::showEvent(QShowEvent *)
{
}

void ZrFinishPage::hideEvent(QHideEvent *)
{
}

void ZrFinishPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    m_completion->retranslateUi();
    m_abort->retranslateUi();
}

// Chooses the folders by setup type. A server installation or upgrade names the parents of the
// program and data folders, a workstation the shares and its local program folder, and both add
// the temporary folder. Other types give an empty list, for which showPage() shows no advice.
QStringList ZrFinishPage::antivirusExclusions() const
{
    switch (m_settings->setupType()) {
    case stInstall:
    case stUpgrade:
        return {parentFolder(m_settings->programPath()), parentFolder(m_settings->appDataPath()),
                m_settings->tempFolder()};
    case stWorkstationsInstall:
    case stWorkstationUpdate:
        return {m_settings->serverShare(), m_settings->appDataShareName(), m_settings->tempFolder(),
                m_settings->localProgramPath()};
    default:
        return {};
    }
}

void ZrFinishPage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrFinishPage::showPage", QStringLiteral("enter ZrFinishPage::showPage()"));
    // The button states are sent before the message boxes below, so the wizard is already in its
    // final state while a box waits for an answer.
    emit triggeredEnabledCloseMenue(false);
    emit changeNextButton(true);
    emit changeCancelButton(false);
    emit changeBackButton(false);
    emit triggerRenameNextButton(nbFinish);
    emit setConnectButtonToClose();

    // Must come before the checks of finishedSuccessfully() further down. With the abort view the
    // flag is not touched here and keeps its earlier value.
    if (m_views->currentIndex() == 0) {
        m_settings->setFinishedSuccessfully(true);
        m_completion->showPage();
    }

    const QStringList folders = antivirusExclusions();
    const ZrSetupType type = m_settings->setupType();
    if (type == stInstall || type == stUpgrade) {
        // Either text still holds a "%1" for the directory. In the upgrade case the two-argument
        // arg() joins both parts in one pass and leaves the "%1" inside the second part alone;
        // message.arg() below fills it.
        const QString message =
            type == stInstall
                ? tr("The server installation was successfully completed!\n\nPlease configure your filewall as "
                     "described in the manuall 'Installation-Vollversion' on the cd before you perform the next "
                     "step.\n\nTo install workstations run the workstation setup from the following directory: %1")
                : QStringLiteral("%1\r\n\r\n%2")
                      .arg(tr("The server upgrade was successfully completed!\n\nPlease configure your filewall as "
                              "described in the manuall 'Installation-Vollversion' on the cd before you perform the "
                              "next step."),
                           tr("In order to finish the whole upgrade the workstations must be upgraded as "
                              "well.\n\nPlease update the workstation with WorkstationSetup.exe from the following "
                              "directory: %1"));
        // The message names the UNC path of the program share, so it is shown only if shares are
        // to be created and the run succeeded.
        if (m_settings->createShares() && m_settings->finishedSuccessfully())
            ZrInformation(this, tr("Suggestion"), message.arg(m_settings->programShareUncPath()), Zr::Ok);
    }

    // Independent of the block above, so a successful server installation can show both boxes and
    // a workstation only this one. The separator puts "<li>" between the folders and the first
    // gets its own: A and B become "<li>A<li>B", as HTML needs no closing tag there.
    if (m_settings->finishedSuccessfully() && !folders.isEmpty()) {
        ZrInformation(this, tr("Suggestion"),
                      tr("For speed optimization, we recommend excluding the following directories from the real-time "
                         "scan of your antivirus program.")
                          + QStringLiteral("<ul>%1</ul>")
                                .arg(QStringLiteral("<li>") + folders.join(QStringLiteral("<li>"))),
                      Zr::Ok);
    }

    // Comes after the advice and is not tied to success, so it is also called for the abort view.
    m_settings->showErrorReport(this);
}
