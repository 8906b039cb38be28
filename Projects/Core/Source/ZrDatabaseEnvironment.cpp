/*
 * Builds connection settings from a configuration source, which the constructors either wrap or
 * take as given. Both settings getters fetch a connection string and pass it to
 * databaseConnectionSettings, which parses it and adds user, password, character set and library
 * path. The source may be null: each reader then works with empty text, so host and database stay
 * empty and the rest falls back to defaults.
 */
#include "ZrDatabaseEnvironment.h"

#include "ZrConfigFileDatabaseConfigurations.h"
#include "ZrCrypt.h"
#include "ZrEnvironmentDatabaseConfigurations.h"
#include "ZrHostAndDatabaseConnectionString.h"

namespace {

const QString kDefaultUserName = QStringLiteral("SYSDBA");
const QString kDefaultCharacterSet = QStringLiteral("UTF8");
const char kDefaultPasswordVariable[] = "ZR_DEFAULT_DATABASE_PASSWORD";

} // namespace

// Delegates with an adapter around the file, so the reading code sees only
// ZrDatabaseConfigurations.
ZrDatabaseEnvironment::ZrDatabaseEnvironment(const ZrCorvellaConfigFile &configFile, const QString &libPath,
                                             const QString &characterSet)
    : ZrDatabaseEnvironment(std::make_shared<ZrConfigFileDatabaseConfigurations>(configFile), libPath,
                            characterSet)
{
}

ZrDatabaseEnvironment::ZrDatabaseEnvironment(const ZrIEnvironment *environment, const QString &libPath,
                                             const QString &characterSet)
    : ZrDatabaseEnvironment(std::make_shared<ZrEnvironmentDatabaseConfigurations>(environment), libPath,
                            characterSet)
{
}

ZrDatabaseEnvironment::ZrDatabaseEnvironment(std::shared_ptr<ZrDatabaseConfigurations> configurations,
                                             const QString &libPath, const QString &characterSet)
    : m_configurations(std::move(configurations))
    , m_libPath(libPath)
    , m_characterSet(characterSet)
{
}

ZrDatabaseEnvironment::ZrDatabaseEnvironment(const ZrDatabaseEnvironment &other) = default;
// A moved-from object has a null source and still answers, with empty host and database.
ZrDatabaseEnvironment::ZrDatabaseEnvironment(ZrDatabaseEnvironment &&other) noexcept = default;
ZrDatabaseEnvironment &ZrDatabaseEnvironment::operator=(const ZrDatabaseEnvironment &other) = default;
ZrDatabaseEnvironment &ZrDatabaseEnvironment::operator=(ZrDatabaseEnvironment &&other) noexcept = default;
ZrDatabaseEnvironment::~ZrDatabaseEnvironment() = default;

// A null source yields an empty connection string and so settings whose isLoaded is false.
ZrDatabaseConnectionSettings ZrDatabaseEnvironment::dataConnectionSettings()
{
    return databaseConnectionSettings(m_configurations ? m_configurations->mainDatabasePath() : QString());
}

ZrDatabaseConnectionSettings ZrDatabaseEnvironment::filesConnectionSettings()
{
    return databaseConnectionSettings(m_configurations ? m_configurations->filesDatabasePath() : QString());
}

// Role and create parameters are left empty. User and password come from the source whichever
// connection string is passed in, so the main and the files database share one login.
ZrDatabaseConnectionSettings ZrDatabaseEnvironment::databaseConnectionSettings(const QString &connectionString)
{
    const ZrHostAndDatabaseConnectionString parsed(connectionString);
    return ZrDatabaseConnectionSettings(parsed.hostAndPort(), parsed.database(), userName(), password(), charset(),
                                        QString(), QString(), m_libPath);
}

// Read again on each call, so a changed variable takes effect with the next settings built.
// qEnvironmentVariable gives empty text for an unset variable, so one test covers both cases.
QString ZrDatabaseEnvironment::defaultPassword()
{
    const QString configured = qEnvironmentVariable(kDefaultPasswordVariable);
    return configured.isEmpty() ? QStringLiteral("plumbgate") : configured;
}

// The fallback also matters to password, which passes this name on to the decryption.
QString ZrDatabaseEnvironment::userName()
{
    const QString configured = m_configurations ? m_configurations->databaseUsername() : QString();
    return configured.isEmpty() ? kDefaultUserName : configured;
}

QString ZrDatabaseEnvironment::password()
{
    const QString stored = m_configurations ? m_configurations->databasePassword() : QString();
    // The default is already plain text, so it must not go through Decrypt.
    if (stored.isEmpty())
        return defaultPassword();
    // Uses the same user name as the settings, fallback included: with no user configured, Decrypt
    // gets "SYSDBA". A stored password therefore has to fit that name.
    return ZrCrypt::Decrypt(stored, userName());
}

QString ZrDatabaseEnvironment::charset()
{
    return m_characterSet.isEmpty() ? kDefaultCharacterSet : m_characterSet;
}
