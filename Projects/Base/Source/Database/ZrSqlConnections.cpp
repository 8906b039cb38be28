/*
 * Opens, hands out and closes the process's two shared connections, one to the data and one to the
 * files database. Opening the data connection also registers a login: the opened signal leads to
 * registerSession(), which writes the sys_logins row and starts answering pings, and the
 * destructor deletes that row again. Errors raised during registration are parked in the database
 * object and rethrown by TryOpenDatabase(). Only after a successful open is the connection pooled,
 * the settings context set, the SQL trace started and the exit handler registered.
 */
#include "ZrSqlConnections.h"

#include "ZrCoreApplication.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrEnvironmentInfo.h"
#include "ZrGlobalDatabase.h"
#include "ZrIEnvironment.h"
#include "ZrLogger.h"
#include "ZrLoginToken.h"
#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrSettings.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlEvents.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrString.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdlib>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Typed as the derived class, since opening it needs takeSessionError() and sessionId(); the files
// connection registers no login and comes from the pool as a plain database.
std::shared_ptr<ZrCorvellaDatabase> s_dataConnection;
std::shared_ptr<ZrSqlDatabase> s_filesConnection;

} // namespace

// Finds this machine's row in sys_workstations by its host id, ignoring case; 0 when it has none,
// which callers treat as an unknown workstation.
int FindWorkstationId(ZrSqlDatabase &database)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    transaction.startWaiting();
    ZrSqlStatement statement(database, transaction);
    statement.executeWaiting(QStringLiteral("select id from sys_workstations where upper(hostid) = upper(?)"),
                             ZrSqlVariantList {ZrSqlVariant(GetHostId(true))});
    ZrSqlVariantList row;
    const int id = statement.fetchRow(row) ? row.at(0).asInt32(0) : 0;
    transaction.commitWaiting();
    return id;
}

namespace {

// Opens the database in the holder; on failure empties the holder (destroying the database)
// and gives false, with the layer's detailed text when it raised one.
bool TryOpenDatabase(std::shared_ptr<ZrCorvellaDatabase> &holder, QString &errorText)
{
    try {
        // Returns once the open is through; createSession() has then run from the opened signal
        // and may have left an error behind.
        holder->openWaiting();
        // A failure while the session row was registered comes back here.
        if (std::optional<ZrSqlException> sessionError = holder->takeSessionError())
            throw *sessionError;
        if (holder->isOpen())
            return true;
    } catch (const ZrSqlException &exception) {
        errorText = exception.detailedMessage();
    }
    // The holder is emptied before the database is destroyed, so during its destructor
    // GetDatabaseData() already gives null instead of a half-destroyed object.
    std::shared_ptr<ZrCorvellaDatabase> released;
    released.swap(holder);
    released.reset();
    return false;
}

// Starts the SQL trace if the environment asks for it. It needs the ids of user, workstation and
// session for the file name, so it runs after the login is registered.
void startSqlTrace(int userId, int workstationId, int sessionId)
{
    ZrCoreApplication *application = ZrCoreApplication::instance();
    ZrIEnvironment *environment = application ? application->environment() : nullptr;
    if (!environment)
        return;
    ZrString enabled;
    environment->attribute(eiSqlLoggingEnabled, enabled);
    // Only the exact text "true" switches the trace on; a missing attribute or "True" leaves it
    // off.
    if (enabled != QLatin1String("true"))
        return;
    ZrString directory;
    environment->attribute(eiAppDataPath, directory);
    ZrSqlPerfTrace::SetEnabled(
        SqlTraceFileName(directory, QCoreApplication::applicationPid(), userId, workstationId, sessionId));
}

// An application object still standing at exit never closes the data connection: it goes here,
// with the database singletons and their events, before the client library's own statics do.
// Exit handlers run in the reverse order of their registration, and this one is registered after
// each connection opened, so after the client library was loaded (again, after an unload) and
// after what the connection made; the latest does the work, the earlier ones find nothing left.
void disconnectAtExit()
{
    // The connection and its singletons belong to one thread; an exit() on another leaves them.
    if (!s_dataConnection || s_dataConnection->thread() != QThread::currentThread())
        return;
    // An exception leaving an exit handler would end the process through std::terminate, so
    // everything is caught here and only logged.
    try {
        DisconnectDatabaseData();
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "disconnectAtExit",
               QStringLiteral("Closing the data connection at exit failed, Error: %1"),
               QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "disconnectAtExit",
               QStringLiteral("Closing the data connection at exit failed, Error: unknown"));
    }
}

} // namespace

ZrCorvellaDatabase::ZrCorvellaDatabase(int sessionId, int userId, const ZrDatabaseConnectionSettings &settings)
    : ZrSqlDatabase(settings, false)
    , m_sessionId(sessionId)
    , m_userId(userId)
{
    // Connected before anyone can call openWaiting(), so the first opening already registers the
    // session.
    connect(this, &ZrSqlDatabase::opened, this, &ZrCorvellaDatabase::createSession);
}

ZrCorvellaDatabase::~ZrCorvellaDatabase()
{
    // The listener was built on this database and has to go while the database still works.
    delete m_pingListener;
    m_pingListener = nullptr;
    // A session taken over by its id belongs to whoever registered it, so its login row is left in
    // place. The same holds when registration failed before the row was committed.
    if (!m_sessionOwned)
        return;
    // The base class is still intact here, so the connection can be used for a last statement. A
    // failure is logged, because an exception must not leave a destructor.
    try {
        ZrSqlTransaction transaction(*this, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement statement(*this, transaction);
        statement.executeWaiting(QStringLiteral("delete from sys_logins where id=?"),
                                 ZrSqlVariantList {ZrSqlVariant(m_sessionId)});
        transaction.commitWaiting();
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCorvellaDatabase::~ZrCorvellaDatabase",
               QStringLiteral("Could not delete login row %1: %2"), m_sessionId,
               QString::fromLocal8Bit(exception.what()));
    }
}

std::optional<ZrSqlException> ZrCorvellaDatabase::takeSessionError()
{
    // The swap hands the error over and clears it, so it is reported once; a second call gives an
    // empty optional.
    std::optional<ZrSqlException> error;
    error.swap(m_sessionError);
    return error;
}

void ZrCorvellaDatabase::createSession()
{
    // Runs inside the event processing of the open: nothing may be thrown through it.
    try {
        registerSession();
    } catch (const ZrSqlException &exception) {
        m_sessionError = exception;
    }
}

// Tells whether the monitoring tables show this user all attachments. Firebird limits ordinary
// users to their own ones, so the answer is true only for SYSDBA, the role RDB$ADMIN or the owner
// of the database.
bool ZrCorvellaDatabase::seesEveryAttachment()
{
    ZrSqlTransaction transaction(*this, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    transaction.startWaiting();
    ZrSqlStatement statement(*this, transaction);
    // The system names can be padded with blanks, which would spoil the comparisons, and a missing
    // role becomes an empty text.
    statement.executeWaiting(QStringLiteral("select trim(current_user), trim(coalesce(current_role, '')), "
                                            "trim(m.mon$owner) from mon$database m"));
    ZrSqlVariantList row;
    bool every = false;
    if (statement.fetchRow(row)) {
        const QString user = row.at(0).asString();
        every = user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0
                || row.at(1).asString().compare(QLatin1String("RDB$ADMIN"), Qt::CaseInsensitive) == 0
                || user.compare(row.at(2).asString(), Qt::CaseInsensitive) == 0;
    }
    transaction.commitWaiting();
    return every;
}

// Registers the login or joins an existing one. A session id of 0 asks for a new row; any other id
// names a row made elsewhere, which is used but not owned. Both ways end with a listener for the
// pings of that session.
void ZrCorvellaDatabase::registerSession()
{
    if (m_sessionId != 0) {
        m_sessionOwned = false;
    } else {
        // Every remaining row is stale only when this attachment is the only one, and only a
        // connection that sees every attachment can tell.
        if (seesEveryAttachment() && connectedUsers().size() == 1) {
            ZrSqlTransaction purgeTransaction(*this, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
            purgeTransaction.startWaiting();
            ZrSqlStatement purge(*this, purgeTransaction);
            purge.executeWaiting(QStringLiteral("delete from sys_logins"));
            // Committed before the own row is inserted, so the purge cannot remove it.
            purgeTransaction.commitWaiting();
        }
        const int workstationId = FindWorkstationId(*this);
        m_sessionId = genId(QStringLiteral("sys_logins_gen"), 1);
        ZrLoginToken token;
        // Insert and update share one transaction, so the login row and the workstation's last
        // login are stored together or not at all.
        ZrSqlTransaction transaction(*this, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement insert(*this, transaction);
        // 'now' takes the login time from the server's clock, while the expiry of the token comes
        // from this machine's clock.
        insert.executeWaiting(
            QStringLiteral("insert into sys_logins(id, id_user, inet_add, port, id_workstation, logintime, program, "
                           "token, token_expiretime) values(?, ?, ?, ?, ?, 'now', ?, ?, ?)"),
            ZrSqlVariantList {ZrSqlVariant(m_sessionId), ZrSqlVariant(m_userId), ZrSqlVariant(QString()),
                              ZrSqlVariant(0), ZrSqlVariant(workstationId),
                              ZrSqlVariant(QCoreApplication::applicationName()), ZrSqlVariant(token.token()),
                              ZrSqlVariant(token.expireTime())});
        ZrSqlStatement update(*this, transaction);
        update.executeWaiting(QStringLiteral("update sys_workstations set lastlogin='now' where id = ?"),
                              ZrSqlVariantList {ZrSqlVariant(workstationId)});
        transaction.commitWaiting();
        // Set only after the commit, so the destructor never tries to delete a row that was not
        // stored.
        m_sessionOwned = true;
    }

    // A further opening of the same object replaces its listener, so a ping is not answered twice.
    delete m_pingListener;
    m_pingListener = new ZrSqlEvents(*this, nullptr);
    connect(m_pingListener, &ZrSqlEvents::eventRaised, this, &ZrCorvellaDatabase::respondPing);
    // Session 58 listens for "SessionPing_58" and respondPing() answers with "SessionPong_58".
    m_pingListener->add(QStringLiteral("SessionPing_%1").arg(m_sessionId));
}

// Answers a ping through the database, in a write transaction of its own, so that the asking side
// can tell that this session is alive. A failure is only logged, since this runs as a slot and has
// no caller to report to.
void ZrCorvellaDatabase::respondPing(QString, int)
{
    try {
        ZrSqlTransaction transaction(*this, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement statement(*this, transaction);
        statement.executeWaiting(QStringLiteral("execute procedure post_db_event(?)"),
                                 ZrSqlVariantList {ZrSqlVariant(QStringLiteral("SessionPong_%1").arg(m_sessionId))});
        transaction.commitWaiting();
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCorvellaDatabase::respondPing",
               QStringLiteral("Could not answer the ping of session %1: %2"), m_sessionId,
               QString::fromLocal8Bit(exception.what()));
    }
}

void ZrCorvellaDatabase::dispatchEvents()
{
    // There is no listener until registerSession() has got that far, so earlier calls do nothing.
    if (m_pingListener)
        m_pingListener->dispatch();
}

// With the directory "/data", process 4711, user 3, workstation 12 and session 58 this gives
// "/data/SqlTrace/PID_4711-U_3-W_12-S_58.csv"; the ids keep the traces of parallel sessions apart.
QString SqlTraceFileName(const QString &appDataDirectory, qint64 processId, int userId, int workstationId,
                         int sessionId)
{
    return QStringLiteral("%1/SqlTrace/PID_%2-U_%3-W_%4-S_%5.csv")
        .arg(appDataDirectory)
        .arg(processId)
        .arg(userId)
        .arg(workstationId)
        .arg(sessionId);
}

// The session id goes both ways: 0 asks for a new login and comes back as the registered id, any
// other value joins that session. On false the holder is empty and the session id unchanged.
bool ConnectDatabaseData(int &sessionId, int userId, const ZrDatabaseConnectionSettings &settings, QString &error)
{
    ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(ZrNeoSqlDataDatabase, settings);
    s_dataConnection = std::make_shared<ZrCorvellaDatabase>(sessionId, userId, settings);
    if (!TryOpenDatabase(s_dataConnection, error))
        return false;

    ZrDatabaseConnectionSettings pooled = settings;
    // Pooled only once it is open, so a failed database never gets into the pool.
    ZrSqlDatabase::AddPooledConnection(s_dataConnection, pooled);
    sessionId = s_dataConnection->sessionId();

    const int workstationId = FindWorkstationId(*s_dataConnection);
    // Comes after the holder is filled, so whatever is set up from here on gets the open
    // connection from GetDatabaseData().
    ZrGlobalDatabase::instance()->connectData1();
    // An unknown workstation has id 0 and gets no settings context; the user's context is set in
    // either case.
    if (workstationId > 0)
        ZrSettings::instance()->setWorkstationContext(workstationId);
    ZrSettings::instance()->setUserContext(userId);

    startSqlTrace(userId, workstationId, sessionId);
    std::atexit(disconnectAtExit);
    return true;
}

void ConnectDatabaseData(int userId, const ZrDatabaseConnectionSettings &settings)
{
    // Starting from 0 always registers a new login; its id remains available from the connection
    // itself.
    int sessionId = 0;
    QString error;
    if (!ConnectDatabaseData(sessionId, userId, settings, error))
        throw ZrSqlException(error);
}

bool ConnectDatabaseFiles(const ZrDatabaseConnectionSettings &settings, QString &)
{
    ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(ZrNeoSqlFilesDatabase, settings);
    s_filesConnection = ZrSqlDatabase::GetPooledConnection(settings);
    // The pool gives an empty pointer when there is no connection, and that becomes false.
    return static_cast<bool>(s_filesConnection);
}

// Takes the connection settings from the application's environment and reports a failure in a
// modal message box, so it must be called on the GUI thread.
bool ConnectDatabaseFiles()
{
    ZrCoreApplication *application = ZrCoreApplication::instance();
    ZrDatabaseEnvironment environment(application ? application->environment() : nullptr, QString(), QString());
    QString error;
    const bool connected = ConnectDatabaseFiles(environment.filesConnectionSettings(), error);
    if (!connected)
        QMessageBox::warning(nullptr, QObject::tr("Database error"),
                             QObject::tr("Error connecting to files.fdb. <br />%1").arg(error), QMessageBox::Ok);
    return connected;
}

void DisconnectDatabaseData()
{
    // The pool gives up the connection before the reference held here is dropped; the database is
    // destroyed, and its login row deleted, when the last reference goes.
    if (s_dataConnection)
        ZrSqlDatabase::ShutdownPooledConnection(s_dataConnection);
    s_dataConnection.reset();
    ZrGlobalDatabase::instance()->disconnectData1();
}

void DisconnectDatabaseFiles()
{
    if (s_filesConnection)
        ZrSqlDatabase::ShutdownPooledConnection(s_filesConnection);
    s_filesConnection.reset();
}

// The pointer is borrowed: null without a connection, and not to be kept beyond
// DisconnectDatabaseData().
ZrSqlDatabase *GetDatabaseData()
{
    return s_dataConnection.get();
}

ZrSqlDatabase *GetDatabaseFiles()
{
    return s_filesConnection.get();
}

ZrScopedFilesConnection::ZrScopedFilesConnection()
{
    // Connects only when no files connection exists. Inside another scope, or after an explicit
    // connect, this object owns nothing and its destructor leaves the connection to the outer
    // user.
    if (!GetDatabaseFiles()) {
        ConnectDatabaseFiles();
        // Set even if connecting failed; the later disconnect then finds an empty pointer and does
        // nothing to it.
        m_connected = true;
    }
}

ZrScopedFilesConnection::~ZrScopedFilesConnection()
{
    if (m_connected)
        DisconnectDatabaseFiles();
}

// The constructor does not throw when connecting fails, so the failure shows here as an exception;
// connected() lets a caller ask beforehand.
ZrSqlDatabase &ZrScopedFilesConnection::get() const
{
    ZrSqlDatabase *database = GetDatabaseFiles();
    if (!database)
        throw ZrSqlException(QStringLiteral("No connection to the files database"));
    return *database;
}

bool ZrScopedFilesConnection::connected() const
{
    return GetDatabaseFiles() != nullptr;
}
