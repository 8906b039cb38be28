#include "ZrUpgradeInstallPage.h"

void ZrUpgradeInstallPage::convertDemoToTest()
{
}

bool ZrUpgradeInstallPage::updatePortsInConfigFile(const QString &)
{
    return true;
}

bool ZrUpgradeInstallPage::updateBackendInConfigFile(const QString &, int, const QString &)
{
    return true;
}

void ZrUpgradeInstallPage::updateFindServerPortsInConfigFiles()
{
}

void ZrUpgradeInstallPage::writeImportPathInConfigFiles()
{
}
