/*
 * Holds the parameters of one database connection and derives host, port and connection strings
 * from them on request. The host and port stay in one string, "host/port", which the getters split
 * or resolve each time. Equality and hash treat the fields alike, so a change to one of them needs
 * the same change in the other.
 */
#include "ZrDatabaseConnectionSettings.h"

#include "ZrHash.h"
#include "ZrResolveHost.h"

#include <cstdint>

namespace {

// Keeps case; meant for the fields that operator== compares exactly.
uint32_t textHash(const QString &text)
{
    return ZrHash::hash(text);
}

// Case folding is what the case-insensitive comparison uses, so equal settings hash alike.
uint32_t foldedHash(const QString &text)
{
    return textHash(text.toCaseFolded());
}

bool sameIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ZrDatabaseConnectionSettings::ZrDatabaseConnectionSettings() = default;

ZrDatabaseConnectionSettings::ZrDatabaseConnectionSettings(const QString &hostAndPort, const QString &database,
                                                           const QString &user, const QString &password,
                                                           const QString &characterSet, const QString &role,
                                                           const QString &createParams, const QString &libPath)
    : m_hostAndPort(hostAndPort)
    , m_database(database)
    , m_user(user)
    , m_password(password)
    , m_characterSet(characterSet)
    , m_role(role)
    , m_createParams(createParams)
    , m_libPath(libPath)
{
}

ZrDatabaseConnectionSettings::ZrDatabaseConnectionSettings(const ZrDatabaseConnectionSettings &other) = default;
ZrDatabaseConnectionSettings &
ZrDatabaseConnectionSettings::operator=(const ZrDatabaseConnectionSettings &other) = default;
ZrDatabaseConnectionSettings::~ZrDatabaseConnectionSettings() = default;

// Without a slash the whole text is the host: "localhost/3050" and "localhost" both give
// "localhost".
QString ZrDatabaseConnectionSettings::host()
{
    const int slash = m_hostAndPort.indexOf(QLatin1Char('/'));
    return slash < 0 ? m_hostAndPort : m_hostAndPort.left(slash);
}

// Without a slash lastIndexOf gives -1 and the whole text is tried as a number, so "localhost"
// gives 0 and "3050" gives 3050.
unsigned short ZrDatabaseConnectionSettings::port() const
{
    const QString text = m_hostAndPort.mid(m_hostAndPort.lastIndexOf(QLatin1Char('/')) + 1);
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    // The range check keeps the cast from wrapping: 70000 gives 0, not 4464.
    return ok && value <= 65535u ? static_cast<unsigned short>(value) : 0;
}

// Resolves anew on each call and stores nothing, so the result can differ between calls while
// equality and hash stay the same.
QString ZrDatabaseConnectionSettings::ipAndPort()
{
    return ZrResolveFirebirdHostInConnectionString(m_hostAndPort);
}

QString ZrDatabaseConnectionSettings::hostPortAndDatabase()
{
    // The two-argument arg replaces both places in one pass, so a "%2" inside the host text is not
    // taken for a placeholder.
    return QStringLiteral("%1:%2").arg(m_hostAndPort, m_database);
}

QString ZrDatabaseConnectionSettings::ipPortAndDatabase()
{
    return QStringLiteral("%1:%2").arg(ipAndPort(), m_database);
}

// Tests only for empty text, not whether the values work; character set, role, create parameters
// and library path may be missing.
bool ZrDatabaseConnectionSettings::isLoaded() const
{
    return !m_hostAndPort.isEmpty() && !m_database.isEmpty() && !m_user.isEmpty() && !m_password.isEmpty();
}

// User and password must match exactly; two database paths that differ only in case count as the
// same.
bool ZrDatabaseConnectionSettings::operator==(const ZrDatabaseConnectionSettings &other) const
{
    return sameIgnoringCase(m_hostAndPort, other.m_hostAndPort) && sameIgnoringCase(m_database, other.m_database)
        && m_user == other.m_user && m_password == other.m_password
        && sameIgnoringCase(m_characterSet, other.m_characterSet) && sameIgnoringCase(m_role, other.m_role)
        && sameIgnoringCase(m_createParams, other.m_createParams) && sameIgnoringCase(m_libPath, other.m_libPath);
}

bool ZrDatabaseConnectionSettings::operator!=(const ZrDatabaseConnectionSettings &other) const
{
    return !(*this == other);
}

// Each field is folded or not just as operator== compares it. Folding the user here would only add
// collisions, but leaving the database unfolded would give equal settings different hashes and
// break lookups in QHash.
unsigned int ZrDatabaseConnectionSettings::hash() const
{
    uint32_t seed = foldedHash(m_hostAndPort);
    for (const uint32_t field : {foldedHash(m_database), textHash(m_user), textHash(m_password),
                                 foldedHash(m_characterSet), foldedHash(m_role), foldedHash(m_createParams),
                                 foldedHash(m_libPath)})
        seed = ZrHash::combine(seed, field);
    return seed;
}

// The mask is six asterisks whatever the password, so neither its length nor its absence shows.
QString ZrDatabaseConnectionSettings::toString()
{
    return QStringLiteral("Host&Port: %1, Database: %2, User: %3, Password: %4, CharacterSet: %5, Role: %6, "
                          "CreateParams: %7, LibPath: %8")
        .arg(m_hostAndPort)
        .arg(m_database)
        .arg(m_user)
        .arg(QStringLiteral("******"))
        .arg(m_characterSet)
        .arg(m_role)
        .arg(m_createParams)
        .arg(m_libPath);
}
