#include "ZrUpgradeInstallPage.h"

bool ZrUpgradeInstallPage::convertDatabases()
{
    return true;
}
