/*
 * Builds connection settings from a registered source, from text or from another settings object,
 * and compares and hashes them as a key. The registry is one function slot per database id;
 * registering fills a slot, and constructing from an id calls it to write the five fields.
 * Splitting and joining of host text is delegated to ZrHostAndDatabaseConnectionString. Equality
 * and hash must treat each field alike, since hashed containers rely on both.
 */
#include "ZrNeoSqlDatabaseConnectionSettings.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrHash.h"
#include "ZrHostAndDatabaseConnectionString.h"

#include <stdexcept>
#include <utility>

namespace {

using Function = ZrNeoSqlDatabaseConnectionSettings::GetSqlEnvironmentFunction;

Function &dataSource()
{
    // A local static is constructed on first use, so a registration made during static
    // initialization of another source file finds it ready.
    static Function function;
    return function;
}

Function &filesSource()
{
    static Function function;
    return function;
}

// Returns the slot itself, not a copy, so that assigning to the result registers a source. An id
// outside the enumeration, such as 2 cast to it, passes the switch and throws.
Function &sourceOf(ZrNeoSqlDatabase database)
{
    switch (database) {
    case ZrNeoSqlDataDatabase:
        return dataSource();
    case ZrNeoSqlFilesDatabase:
        return filesSource();
    }
    throw std::runtime_error("Unknown database");
}

void fillFrom(ZrDatabaseConnectionSettings settings, QString &host, unsigned short &port, QString &database,
              QString &user, QString &password)
{
    host = settings.host();
    port = settings.port();
    database = settings.database();
    user = settings.user();
    password = settings.password();
}

uint32_t hashText(const QString &text)
{
    // Works on UTF-16 code units, so a character stored as a surrogate pair adds two values. Empty
    // text gives 0.
    uint32_t seed = 0;
    for (const QChar c : text)
        seed = ZrHash::combine(seed, c.unicode());
    return seed;
}

// Case folding is what the case-insensitive comparison uses, so equal settings hash alike.
uint32_t hashTextIgnoringCase(const QString &text)
{
    return hashText(text.toCaseFolded());
}

bool sameIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ZrNeoSqlDatabaseConnectionSettings::ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlDatabase database)
{
    const Function &source = sourceOf(database);
    // Calling an empty std::function would throw std::bad_function_call; skipping it keeps the
    // empty fields and port 0.
    if (source)
        source(database, m_host, m_port, m_database, m_user, m_password);
}

ZrNeoSqlDatabaseConnectionSettings::ZrNeoSqlDatabaseConnectionSettings(const QString &hostAndPort,
                                                                       const QString &database, const QString &user,
                                                                       const QString &password)
    : m_database(database)
    , m_user(user)
    , m_password(password)
{
    // The result can be ignored: a failed split writes nothing, so the members keep their initial
    // values.
    SplitHostAndPort(hostAndPort, m_host, m_port);
}

ZrNeoSqlDatabaseConnectionSettings::ZrNeoSqlDatabaseConnectionSettings(const ZrDatabaseConnectionSettings &settings)
{
    fillFrom(settings, m_host, m_port, m_database, m_user, m_password);
}

ZrNeoSqlDatabaseConnectionSettings::ZrNeoSqlDatabaseConnectionSettings(const ZrNeoSqlDatabaseConnectionSettings &other) =
    default;
ZrNeoSqlDatabaseConnectionSettings &
ZrNeoSqlDatabaseConnectionSettings::operator=(const ZrNeoSqlDatabaseConnectionSettings &other) = default;
ZrNeoSqlDatabaseConnectionSettings::~ZrNeoSqlDatabaseConnectionSettings() = default;

void ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(ZrNeoSqlDatabase database,
                                                                      const GetSqlEnvironmentFunction &function)
{
    sourceOf(database) = function;
}

void ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(ZrNeoSqlDatabase database,
                                                                      const ZrDatabaseConnectionSettings &settings)
{
    Function &slot = sourceOf(database);
    // The capture is by value, so the slot does not depend on the lifetime of the caller's object.
    slot = [settings](ZrNeoSqlDatabase, QString &host, unsigned short &port, QString &databasePath, QString &user,
                      QString &password) { fillFrom(settings, host, port, databasePath, user, password); };
}

void ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(ZrNeoSqlDatabase database,
                                                                      const ZrIEnvironment *environment)
{
    Function &slot = sourceOf(database);
    // Checked before the slot is written, so a null environment leaves the earlier registration in
    // place. An unknown id has already thrown above.
    if (!environment)
        throw std::runtime_error("Environment must not be null");
    // Only the pointer is captured, and it is used each time settings are built from this id.
    slot = [environment](ZrNeoSqlDatabase id, QString &host, unsigned short &port, QString &databasePath,
                         QString &user, QString &password) {
        ZrDatabaseEnvironment databaseEnvironment(environment, QString(), QString());
        // Only the two known ids have slots, so any id other than the data database means the
        // files database here.
        const ZrDatabaseConnectionSettings settings = id != ZrNeoSqlDataDatabase
            ? databaseEnvironment.filesConnectionSettings()
            : databaseEnvironment.dataConnectionSettings();
        fillFrom(settings, host, port, databasePath, user, password);
    };
}

bool ZrNeoSqlDatabaseConnectionSettings::SplitHostAndPort(const QString &text, QString &host, unsigned short &port)
{
    // The split goes into locals first, which keeps the caller's outputs unchanged on failure. The
    // view refers to the characters of text, so the host is copied out with toString before
    // returning.
    QStringView hostView;
    unsigned short number = 0;
    if (!ZrHostAndDatabaseConnectionString::SplitHostAndPort(QStringView(text), hostView, number))
        return false;
    host = hostView.toString();
    port = number;
    return true;
}

bool ZrNeoSqlDatabaseConnectionSettings::SplitHostAndPortAndDatabasePath(const QString &text, QString &host,
                                                                         unsigned short &port, QString &databasePath)
{
    QStringView hostView;
    QStringView pathView;
    unsigned short number = 0;
    // Host, port and path are written together or not at all; a caller never gets a new host with
    // an old path.
    if (!ZrHostAndDatabaseConnectionString::SplitHostAndPortAndDatabasePath(QStringView(text), hostView, number,
                                                                             pathView))
        return false;
    host = hostView.toString();
    port = number;
    databasePath = pathView.toString();
    return true;
}

QString ZrNeoSqlDatabaseConnectionSettings::getHostAndPort() const
{
    // An IPv6 address gets its brackets back, so the text splits again.
    return ZrHostAndDatabaseConnectionString::JoinHostAndPort(m_host, m_port);
}

QString ZrNeoSqlDatabaseConnectionSettings::getHostPortAndDatabase() const
{
    // Host "srv", port 3050 and database "/db/a.fdb" give "srv/3050:/db/a.fdb".
    return getHostAndPort() + QLatin1Char(':') + m_database;
}

QString ZrNeoSqlDatabaseConnectionSettings::toString() const
{
    // The arguments fill the markers by number, not by position in the text: the port is %1
    // although it is shown second. One call with all the arguments replaces them in a single pass,
    // so a "%3" inside a host name is not taken for a marker; chained calls would replace it.
    return QStringLiteral("Host: %2, Port: %1, Database: %3, User: %4, Password: ***")
        .arg(QString::number(m_port), m_host, m_database, m_user);
}

uint32_t ZrNeoSqlDatabaseConnectionSettings::hash() const
{
    // Host and database are folded, user and password are not, as in operator==. "SRV" and "srv"
    // as host therefore hash alike, while users "Bob" and "bob" make different keys. A field added
    // to the comparison may be added here too, but one hashed here must also be compared, or equal
    // settings could hash differently.
    uint32_t seed = hashTextIgnoringCase(m_host);
    seed = ZrHash::combine(seed, hashTextIgnoringCase(m_database));
    seed = ZrHash::combine(seed, m_port);
    seed = ZrHash::combine(seed, hashText(m_user));
    seed = ZrHash::combine(seed, hashText(m_password));
    return seed;
}

bool ZrNeoSqlDatabaseConnectionSettings::operator==(const ZrNeoSqlDatabaseConnectionSettings &other) const
{
    return sameIgnoringCase(m_host, other.m_host) && m_port == other.m_port
        && sameIgnoringCase(m_database, other.m_database) && m_user == other.m_user
        && m_password == other.m_password;
}

bool ZrNeoSqlDatabaseConnectionSettings::operator!=(const ZrNeoSqlDatabaseConnectionSettings &other) const
{
    return !(*this == other);
}

void ZrNeoSqlDatabaseConnectionSettings::swap(ZrNeoSqlDatabaseConnectionSettings &other) noexcept
{
    // Swapping the strings exchanges their internals without allocating, which lets the method be
    // noexcept.
    m_host.swap(other.m_host);
    std::swap(m_port, other.m_port);
    m_database.swap(other.m_database);
    m_user.swap(other.m_user);
    m_password.swap(other.m_password);
}
