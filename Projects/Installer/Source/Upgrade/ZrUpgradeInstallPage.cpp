#include "ZrUpgradeInstallPage.h"

ZrUpgradeInstallPage::ZrUpgradeInstallPage(bool showHeaderLine, Setup::ZrSettings *settings,
                                           const QString *wizardTexts, ZrInstallLog *installLog,
                                           const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBaseProcessPage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
{
    m_ArchiveNames << QStringLiteral("Program") << QStringLiteral("UpgradeAppData")
                   << QStringLiteral("UpgradeDatabase");
}

ZrUpgradeInstallPage::~ZrUpgradeInstallPage() = default;

bool ZrUpgradeInstallPage::saveSettings()
{
    return true;
}

void ZrUpgradeInstallPage::showPage()
{
}

void ZrUpgradeInstallPage::retranslateUi()
{
    retranslateDetailButton();
}

bool ZrUpgradeInstallPage::stopServices(bool allowAbort)
{
    return ZrBaseProcessPage::stopServices(allowAbort);
}

void ZrUpgradeInstallPage::removeOldFulltextFragmentFiles()
{
}

void ZrUpgradeInstallPage::removeFragmentFiles(const QString &)
{
}

void ZrUpgradeInstallPage::startProcess()
{
}

void ZrUpgradeInstallPage::executeAfterSuccesfullConverting()
{
}
