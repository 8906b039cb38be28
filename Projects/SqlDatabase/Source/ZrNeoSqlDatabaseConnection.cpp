/*
 * Implements a connection handle that forwards its work to a shared private object, plus a family
 * of GenId functions that fetch generator values. Copies of a handle point to the same private
 * object, and each forwarding call first checks that there is one. The GenId overloads build on
 * each other: settings become a connection, a connection gets its own write transaction, and the
 * transaction overload runs the SQL. Arguments are checked and failures logged at each of these
 * levels, so bad input is refused before a connection or transaction is made for it.
 */
#include "ZrNeoSqlDatabaseConnection.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrLogger.h"
#include "ZrNeoSqlDatabaseConnectionPool.h"
#include "ZrNeoSqlDatabaseConnectionPrivate.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlException.h"
#include "ZrSqlVariantList.h"

#include <QRegularExpression>

#include <limits>
#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

namespace {

// A Firebird identifier: a regular one (a letter, then letters, digits, '_' and '$') or a
// quoted one with inner quotes doubled; at most 63 characters inside.
bool isIdentifier(const QString &name)
{
    // One leading letter plus up to 62 more characters gives the limit of 63: GEN_1 matches, 1GEN
    // does not.
    static const QRegularExpression regular(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    // A doubled quote is one alternative and so counts once toward the 63: "A""B" has three
    // characters inside. An empty pair of quotes fails, as at least one is required.
    static const QRegularExpression quoted(QStringLiteral("^\"(?:[^\"]|\"\"){1,63}\"$"));
    return regular.match(name).hasMatch() || quoted.match(name).hasMatch();
}

// The generator name goes into the SQL text, so nothing but an identifier may pass.
void checkGenIdArguments(const QString &generator, int increment)
{
    if (generator.isEmpty() || !isIdentifier(generator))
        throw ZrSqlException(QStringLiteral("GenId failed, Generator invalid"));
    // In Firebird gen_id with 0 only reads the current value and a negative step moves backwards;
    // neither gives a next value.
    if (increment <= 0)
        throw ZrSqlException(QStringLiteral("GenId failed, Increment invalid"));
}

// Runs the work after the argument check and logs whatever escapes. The check sits inside the try,
// so refused arguments are logged too. The bare throw passes the original exception on with its
// type intact; nested overloads each add a log entry for the same failure.
template <class Work>
int loggedGenId(const QString &generator, int increment, Work &&work)
{
    const char *function = "ZrNeoSqlDatabaseConnection::GenId";
    try {
        checkGenIdArguments(generator, increment);
        return work();
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, function,
               QStringLiteral("Failed to gen id, Generator: %1, Increment: %2, Error: %3"), generator, increment,
               QString::fromLocal8Bit(e.what()));
        throw;
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, function,
               QStringLiteral("Failed to gen id, Generator: %1, Increment: %2, Error: unknown"), generator, increment);
        throw;
    }
}

} // namespace

ZrNeoSqlDatabaseConnection::ZrNeoSqlDatabaseConnection(ZrNeoSqlDatabase database)
    : ZrNeoSqlDatabaseConnection(ZrNeoSqlDatabaseConnectionSettings(database))
{
}

ZrNeoSqlDatabaseConnection::ZrNeoSqlDatabaseConnection(const ZrDatabaseConnectionSettings &settings)
    : ZrNeoSqlDatabaseConnection(ZrNeoSqlDatabaseConnectionSettings(settings))
{
}

// The other two constructors convert their argument to settings and end up here, the one place
// where the shared object is created.
ZrNeoSqlDatabaseConnection::ZrNeoSqlDatabaseConnection(const ZrNeoSqlDatabaseConnectionSettings &settings)
    : d(std::make_shared<ZrNeoSqlDatabaseConnectionPrivate>(settings))
{
}

ZrNeoSqlDatabaseConnection::ZrNeoSqlDatabaseConnection(const ZrNeoSqlDatabaseConnection &other) = default;
ZrNeoSqlDatabaseConnection::ZrNeoSqlDatabaseConnection(ZrNeoSqlDatabaseConnection &&other) noexcept = default;
ZrNeoSqlDatabaseConnection &ZrNeoSqlDatabaseConnection::operator=(const ZrNeoSqlDatabaseConnection &other) = default;

// Swapping hands this handle's former connection to the other one, which keeps it alive until that
// handle is reassigned or destroyed. The move constructor differs: it leaves the other handle
// empty.
ZrNeoSqlDatabaseConnection &ZrNeoSqlDatabaseConnection::operator=(ZrNeoSqlDatabaseConnection &&other) noexcept
{
    swap(other);
    return *this;
}

ZrNeoSqlDatabaseConnection::~ZrNeoSqlDatabaseConnection() = default;

void ZrNeoSqlDatabaseConnection::swap(ZrNeoSqlDatabaseConnection &other) noexcept
{
    d.swap(other.d);
}

// The reference does not extend the lifetime, so it is valid only while some copy of the handle
// exists. Constness of the handle does not reach the shared object, which lets const methods
// connect and disconnect.
ZrNeoSqlDatabaseConnectionPrivate &ZrNeoSqlDatabaseConnection::privateConnection() const
{
    if (!d)
        throw ZrSqlException(QStringLiteral("The connection handle holds no connection"));
    return *d;
}

bool ZrNeoSqlDatabaseConnection::connectWaiting(bool usePool) const
{
    return privateConnection().connectWaiting(usePool);
}

bool ZrNeoSqlDatabaseConnection::disconnectWaiting() const
{
    return privateConnection().disconnectWaiting();
}

bool ZrNeoSqlDatabaseConnection::getIsConnected() const
{
    return privateConnection().getIsConnected();
}

QStringList ZrNeoSqlDatabaseConnection::getConnectedUsers()
{
    return privateConnection().getConnectedUsers();
}

// The reference points into the shared object and must not outlive the last copy of the handle.
const ZrNeoSqlDatabaseConnectionSettings &ZrNeoSqlDatabaseConnection::getConnectionSettings() const
{
    return privateConnection().settings;
}

int ZrNeoSqlDatabaseConnection::genId(const QString &generator, int increment) const
{
    return GenId(*this, generator, increment);
}

// Works in the caller's transaction and leaves committing to the caller. Firebird generators stand
// outside transaction control, so a rollback does not take the step back.
int ZrNeoSqlDatabaseConnection::GenId(const ZrNeoSqlDatabaseConnection &connection,
                                      const ZrNeoSqlTransaction &transaction, const QString &generator, int increment)
{
    return loggedGenId(generator, increment, [&] {
        // A generator name cannot be bound as a parameter, hence the text insertion. The table
        // rdb$database has exactly one row, so gen_id is evaluated once.
        const QString sql = QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(generator).arg(increment);
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);
        statement.executeWaiting(sql);
        ZrSqlVariantList row;
        if (!statement.fetchRow(row) || row.isEmpty())
            throw std::runtime_error("Statement has no results");
        // The caller's int must not receive a cut value.
        const qint64 value = row[0].asInt64(0);
        // A value of 2147483648 is one too many and throws. The generator has already advanced by
        // then.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            throw ZrSqlException(QStringLiteral("GenId failed, Value %1 of generator %2 does not fit 32 bits")
                                     .arg(value)
                                     .arg(generator));
        return int(value);
    });
}

int ZrNeoSqlDatabaseConnection::GenId(const ZrNeoSqlDatabaseConnection &connection, const QString &generator,
                                      int increment)
{
    return loggedGenId(generator, increment, [&] {
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        // This picks the transaction overload. If it throws, the commit below is skipped.
        const int value = GenId(connection, transaction, generator, increment);
        transaction.commitWaiting();
        return value;
    });
}

int ZrNeoSqlDatabaseConnection::GenId(const ZrDatabaseConnectionSettings &settings, const QString &generator,
                                      int increment)
{
    return loggedGenId(generator, increment, [&] {
        // The temporary handle lives until the nested call has returned, so the connection lasts
        // through the commit.
        return GenId(ZrNeoSqlDatabaseConnection(settings), generator, increment);
    });
}

int ZrNeoSqlDatabaseConnection::GenId(const ZrNeoSqlDatabaseConnectionSettings &settings, const QString &generator,
                                      int increment)
{
    return loggedGenId(generator, increment, [&] {
        return GenId(ZrNeoSqlDatabaseConnection(settings), generator, increment);
    });
}

void ZrNeoSqlDatabaseConnection::InitPooledConnections()
{
    ZrNeoSqlDatabaseConnectionPool::InitPooledConnections();
}

void ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(bool purgeAll)
{
    ZrNeoSqlDatabaseConnectionPool::ShutdownPooledConnections(purgeAll);
}
