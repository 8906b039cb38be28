/*
 * Shows a tree of plug-in files and takes over what the user marks there. Showing the page sets
 * the wizard's buttons and points the tree at the plug-in folder below the program path; saving
 * copies the tree's list of marked files into the settings shared by the wizard pages.
 */
#include "ZrPlugInPage.h"

#include "SetupZrSettings.h"
#include "ZrCallTrace.h"
#include "ZrLogger.h"
#include "ZrPlugInImportWin.h"
#include "ZrVBoxLayout.h"

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

} // namespace

ZrPlugInPage::ZrPlugInPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                           ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
    , m_importWin(new ZrPlugInImportWin())
{
    m_layout->addWidget(m_importWin);
}

bool ZrPlugInPage::isPageActive(bool)
{
    // Hidden only while a server is still to be installed and is not there yet; a server that is
    // not requested, or is already installed, lets the page appear.
    return !(m_settings->installFirebird() && !m_settings->firebirdInstalled());
}

bool ZrPlugInPage::saveSettings()
{
    m_settings->setPlugInFiles(m_importWin->plugInList());
    return true;
}

void ZrPlugInPage::showPage()
{
    const char *const function = "ZrPlugInPage::showPage";
    ZR_LOG(s_logger, ZrLogger::Debug, function, QStringLiteral("enter ZrPlugInPage::showPage()"));
    emit changeBackButton(false);
    emit changeNextButton(true);
    emit changeCancelButton(false);
    emit triggerRenameNextButton(nbInstall);

    const QString sPlugInPath = m_settings->programPath() + QStringLiteral("/Import/Plug-ins");
    ZR_LOG_EXPR(s_logger, ZrLogger::Debug, function, sPlugInPath);
    // Only the first call fills the tree, so the marks survive a second visit.
    ZrPlugInImportWin *importWin = m_importWin;
    // Wrapped once so that the traced and the untraced branch below make the same call.
    const auto init = [importWin](const QString &folder) { importWin->init(folder); };
    if (s_logger.canLog(ZrLogger::Debug))
        ZrCallTrace(s_logger, ZrLogger::Debug, function, __LINE__, "m_importWin->init", init, sPlugInPath);
    else
        init(sPlugInPath);
}

void ZrPlugInPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    m_importWin->retranslateUi();
}
