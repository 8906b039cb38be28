/*
 * Fronts one threaded connection: calls go to an implementation object owned here, and that
 * object's signals are passed on as this object's own. The implementation is made by a constructor
 * or by connectDb, which may also replace an earlier one. Until one exists, operations and
 * information getters throw, while isOpen, lastError and getConnectionSettings give a default
 * answer. Whoever sets a new implementation must call relay, or its signals reach nobody here.
 */
#include "ZrSqlDatabase.h"

#include "ZrSqlDatabaseImpl.h"
#include "ZrSqlException.h"

ZrSqlDatabase::ZrSqlDatabase() = default;

ZrSqlDatabase::ZrSqlDatabase(const QString &server, const QString &database, const QString &user,
                             const QString &password, const QString &characterSet, const QString &role,
                             const QString &createParams, const QString &libPath, bool openNow)
    : m_libPath(libPath),
      m_impl(new ZrSqlDatabaseImpl(server, database, user, password, characterSet, role, createParams, libPath,
                                   openNow))
{
    relay();
}

ZrSqlDatabase::ZrSqlDatabase(const ZrDatabaseConnectionSettings &settings, bool openNow)
{
    // The settings' getters are not const.
    ZrDatabaseConnectionSettings copy(settings);
    // Set before the implementation is made, because the next statement passes it on.
    m_libPath = copy.libPath();
    m_impl = new ZrSqlDatabaseImpl(copy.hostAndPort(), copy.database(), copy.user(), copy.password(),
                                   copy.characterSet(), copy.role(), copy.createParams(), m_libPath, openNow);
    relay();
}

ZrSqlDatabase::~ZrSqlDatabase()
{
    // Null when connectDb was never called on a default-constructed object; deleting null does
    // nothing.
    delete m_impl;
}

void ZrSqlDatabase::connectDb(const QString &server, const QString &database, const QString &user,
                              const QString &password, const QString &characterSet, const QString &role,
                              const QString &createParams, const QString &libPath)
{
    // Built before the old one is given up, so if this constructor throws, the former connection
    // and its signals stay in place.
    ZrSqlDatabaseImpl *fresh =
        new ZrSqlDatabaseImpl(server, database, user, password, characterSet, role, createParams, libPath, false);
    if (m_impl) {
        // The old implementation lives on until its deferred deletion, and a late closed or error
        // signal from it would otherwise look like one from the new connection.
        disconnect(m_impl, nullptr, this, nullptr);
        // Deferred to the event loop, so connectDb may be called from a handler of one of the old
        // object's signals without destroying it in the middle of the emit.
        m_impl->deleteLater();
    }
    m_impl = fresh;
    m_libPath = libPath;
    relay();
}

void ZrSqlDatabase::relay()
{
    // Signal-to-signal connections belong to one implementation object, so they are made anew for
    // each.
    connect(m_impl, &ZrSqlDatabaseImpl::opened, this, &ZrSqlDatabase::opened);
    connect(m_impl, &ZrSqlDatabaseImpl::closed, this, &ZrSqlDatabase::closed);
    connect(m_impl, &ZrSqlDatabaseImpl::error, this, &ZrSqlDatabase::error);
    connect(m_impl, &ZrSqlDatabaseImpl::statementExecuted, this, &ZrSqlDatabase::statementExecuted);
}

ZrSqlDatabaseImpl &ZrSqlDatabase::requireImpl() const
{
    // Turns a call made before connectDb into an exception, where dereferencing the pointer would
    // be undefined.
    if (!m_impl)
        throw ZrSqlException(QStringLiteral("ZrSqlDatabase has no connection; call connectDb first"));
    return *m_impl;
}

void ZrSqlDatabase::open()
{
    requireImpl().open();
}

void ZrSqlDatabase::openWaiting()
{
    requireImpl().openWaiting();
}

void ZrSqlDatabase::close()
{
    requireImpl().close();
}

void ZrSqlDatabase::closeWaiting()
{
    requireImpl().closeWaiting();
}

bool ZrSqlDatabase::isOpen()
{
    // Having no connection reads as closed here and does not throw.
    return m_impl && m_impl->isOpen();
}

// Text values are fetched through info and numeric ones through infoEx, each picked by its
// DatabaseInfo key.
QString ZrSqlDatabase::server() { return requireImpl().info(DatabaseInfo::Server); }
QString ZrSqlDatabase::database() { return requireImpl().info(DatabaseInfo::Database); }
QString ZrSqlDatabase::user() { return requireImpl().info(DatabaseInfo::User); }
QString ZrSqlDatabase::password() { return requireImpl().info(DatabaseInfo::Password); }
QString ZrSqlDatabase::characterSet() { return requireImpl().info(DatabaseInfo::CharacterSet); }
QString ZrSqlDatabase::role() { return requireImpl().info(DatabaseInfo::Role); }
QString ZrSqlDatabase::createParams() { return requireImpl().info(DatabaseInfo::CreateParams); }
int ZrSqlDatabase::ods() { return requireImpl().infoEx(DatabaseInfo::Ods); }
int ZrSqlDatabase::odsMinor() { return requireImpl().infoEx(DatabaseInfo::OdsMinor); }
int ZrSqlDatabase::pageSize() { return requireImpl().infoEx(DatabaseInfo::PageSize); }
int ZrSqlDatabase::pageAllocated() { return requireImpl().infoEx(DatabaseInfo::PageAllocated); }
int ZrSqlDatabase::bufferAllocated() { return requireImpl().infoEx(DatabaseInfo::BufferAllocated); }
int ZrSqlDatabase::sweepInterval() { return requireImpl().infoEx(DatabaseInfo::SweepInterval); }
// The flags arrive as integers, and any nonzero value reads as true.
bool ZrSqlDatabase::forceWrites() { return requireImpl().infoEx(DatabaseInfo::ForceWrites) != 0; }
bool ZrSqlDatabase::spaceReserve() { return requireImpl().infoEx(DatabaseInfo::SpaceReserve) != 0; }

QStringList ZrSqlDatabase::connectedUsers()
{
    return requireImpl().connectedUsers();
}

int ZrSqlDatabase::genId(const QString &generator, int increment)
{
    return requireImpl().genId(generator, increment);
}

const QString &ZrSqlDatabase::lastError() const
{
    // Static because a reference is returned: a local string would be gone before the caller could
    // read it.
    static const QString none;
    return m_impl ? m_impl->lastError() : none;
}

ZrDatabaseConnectionSettings ZrSqlDatabase::getConnectionSettings()
{
    if (!m_impl)
        return ZrDatabaseConnectionSettings();
    // Seven separate getter calls supply the values; if one throws, the caller gets the exception
    // and no partly filled settings.
    return ZrDatabaseConnectionSettings(server(), database(), user(), password(), characterSet(), role(),
                                        createParams(), QString());
}
