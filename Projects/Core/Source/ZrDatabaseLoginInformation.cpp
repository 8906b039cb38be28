#include "ZrSettingsFiles.h"

#include "ZrCoreApplication.h"
#include "ZrDatabaseConnectionSettings.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrEnvironment.h"

namespace {

enum class Database { Data, Files };

// Without an application object of ours (a host that is no Qt program) the environment is read
// as a program of kind None would read it; no application object is made just for that, since
// its start-up would also run the bootstrapper and needs a display.
int loginInformation(Database which, ZrString &database, ZrString &user, ZrString &password, ZrString &characterSet)
{
    ZrEnvironment own;
    const ZrIEnvironment *environment = nullptr;
    if (ZrCoreApplication *application = ZrCoreApplication::instance()) {
        environment = application->environment();
    } else {
        own.setAttribute(eiBranchID, ZrString(QStringLiteral("1")));
        own.setConfigFile(ZrString(QStringLiteral("Workstation.ini")));
        environment = &own;
    }
    ZrDatabaseEnvironment databaseEnvironment(environment, QString(), QString());
    ZrDatabaseConnectionSettings settings = which == Database::Data ? databaseEnvironment.dataConnectionSettings()
                                                                    : databaseEnvironment.filesConnectionSettings();
    database = settings.ipPortAndDatabase();
    user = settings.user();
    password = settings.password();
    characterSet = settings.characterSet();
    return 1;
}

} // namespace

int GetDataDatabaseLoginInformation(ZrString &database, ZrString &user, ZrString &password, ZrString &characterSet)
{
    return loginInformation(Database::Data, database, user, password, characterSet);
}

int GetFilesDatabaseLoginInformation(ZrString &database, ZrString &user, ZrString &password, ZrString &characterSet)
{
    return loginInformation(Database::Files, database, user, password, characterSet);
}

int GetDataDatabaseLoginInformationMFC(ZrString &database, ZrString &user, ZrString &password,
                                       ZrString &characterSet)
{
    loginInformation(Database::Data, database, user, password, characterSet);
    characterSet = ZrString(QStringLiteral("WIN1252"));
    return 1;
}
