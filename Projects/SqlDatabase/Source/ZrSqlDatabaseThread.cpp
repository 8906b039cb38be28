/*
 * Carries out the database work of one connection on a thread whose event loop runs the requests
 * one after another. A typical slot checks the handle it was given against the worker's own
 * records, calls IBPP and reports by name through notify(), or through fail() when something was
 * thrown. Other threads share m_database and m_muted under m_crossThreadMutex, the atomic m_busy,
 * and the ZrSqlReadAhead buffers, which have their own mutex. Rows may be fetched ahead of the
 * caller, so code that moves or ends a cursor first has to halt, drop or settle the read-ahead.
 * releaseAll() finally frees statements, transactions, events and the database, in that order.
 */
#include "ZrSqlDatabaseThread.h"

#include "ZrIBPPUtils.h"
#include "ZrLogger.h"
#include "ZrSqlDatabaseImpl.h"
#include "ZrSqlEventsImpl.h"
#include "ZrSqlHandles_p.h"
#include "ZrSqlPasswordMask.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlReadAhead_p.h"
#include "ZrSqlStatementImpl.h"
#include "ZrSqlTransactionImpl.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QMutexLocker>
#include <QTextCodec>
#include <QTextDecoder>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

// Rows fetched ahead of fetchRow; large enough that the caller rarely waits for the worker.
std::atomic<int> s_readAheadRows{256};

// Reads the text as local 8-bit. Stored read-ahead failures are thrown again through
// toLocal8Bit(), so the two conversions have to stay a pair.
QString failureText(const std::exception &failure)
{
    return QString::fromLocal8Bit(failure.what());
}

// A step on an event object whose failure is only logged: an event-loop slot must not throw.
template <typename Step>
void logEventFailure(const char *function, const QString &what, Step step)
{
    try {
        step();
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, "%1, Error: %2", what, failureText(e));
    }
}

// The SQL passes through zrMaskSqlPasswords before it joins the failure text, because the result
// is sent out with the error signal.
QString withSql(const QString &text, const QString &sql)
{
    return QStringLiteral("%1 with sql: \"%2\"").arg(text, zrMaskSqlPasswords(sql));
}

// Pads to at least eight hexadecimal digits: 0x1a2b gives "00001a2b". A longer address is not cut.
QString address(const void *pointer)
{
    return QStringLiteral("%1").arg(quintptr(pointer), 8, 16, QLatin1Char('0'));
}

// Passes the length along, so that a zero byte inside the data does not end the string early.
std::string toStd(const QByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Counts the requests the worker is running, for the cross-thread cancel.
class BusyScope
{
public:
    // Tied to the scope, so that the count also falls when an exception leaves the request.
    explicit BusyScope(std::atomic<int> &busy) : m_busy(busy) { ++m_busy; }
    ~BusyScope() { --m_busy; }

private:
    std::atomic<int> &m_busy;
};

} // namespace

ZrSqlDatabaseThread::ZrSqlDatabaseThread(const QString &characterSet)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlDatabaseThread::ZrSqlDatabaseThread", "ZrSqlDatabaseThread::ctor, this: %1",
           address(this));
    // Null when the character set has no matching codec. The worker still runs; databaseInfo, for
    // one, then reads its texts as Latin-1.
    m_codec = ZrIBPPUtils::ConvertFirebirdCharsetToQTextCodec(characterSet);
    if (m_codec)
        m_decoder.reset(m_codec->makeDecoder());
    else
        qDebug().noquote() << "ERROR: ZrSqlDatabaseThread could not create encoder and decoder for character set "
                                  + characterSet;
}

// A second releaseAll() after a normal shutdown finds empty containers and a null m_database, and
// so does nothing.
ZrSqlDatabaseThread::~ZrSqlDatabaseThread()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlDatabaseThread::~ZrSqlDatabaseThread",
           "ZrSqlDatabaseThread::dtor, this: %1", address(this));
    // Normally the shutdown request released everything; this covers a worker that never ran it.
    releaseAll();
}

void ZrSqlDatabaseThread::cancelRunningOperation()
{
    // Held during the cancel as well: whoever replaces or releases the database record first takes
    // it out of m_database under this mutex, so the record cannot be deleted while
    // CancelOperation() uses it.
    QMutexLocker lock(&m_crossThreadMutex);
    // A count of zero means that no request is running, and there is nothing to cancel. Requests
    // that are merely queued do not count.
    if (m_busy.load() == 0 || !m_database || !m_database->database)
        return;
    try {
        m_database->database->CancelOperation();
        ZR_LOG(s_logger, ZrLogger::Info, "ZrSqlDatabaseThread::cancelRunningOperation",
               "Cancelled the running operation, Thread: %1", address(this));
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlDatabaseThread::cancelRunningOperation",
               "Failed to cancel the running operation, Error: %1", failureText(e));
    }
}

// Returns after a notify() in progress has left the mutex. From then on nothing new is posted to a
// requester, and its owner may destroy it.
void ZrSqlDatabaseThread::muteRequesters()
{
    QMutexLocker lock(&m_crossThreadMutex);
    m_muted = true;
}

void ZrSqlDatabaseThread::requestShutdown()
{
    QMetaObject::invokeMethod(this, "shutdown", Qt::QueuedConnection);
}

// Slots called from other threads, and the queued read-ahead steps, arrive as MetaCall events.
// Counting here covers them in one place, so a slot needs no counting of its own; other events
// pass uncounted.
bool ZrSqlDatabaseThread::event(QEvent *event)
{
    if (event->type() != QEvent::MetaCall)
        return QThread::event(event);
    BusyScope busy(m_busy);
    return QThread::event(event);
}

void ZrSqlDatabaseThread::shutdown()
{
    // The handles are released here on the worker, before quit() ends the event loop and lets the
    // owner's wait() return.
    releaseAll();
    quit();
}

void ZrSqlDatabaseThread::releaseAll()
{
    // Halting comes before the first release: it also wakes a caller that sleeps on a buffer which
    // will get no more rows.
    for (StatementHandle handle : m_statements)
        haltReadAhead(handle);
    // Statements and transactions first: they hold references to the database.
    for (StatementHandle handle : m_statements)
        release(handle);
    m_statements.clear();
    for (TransactionHandle handle : m_transactions)
        release(handle);
    m_transactions.clear();
    for (EventsHandle handle : m_events)
        release(handle);
    m_events.clear();
    DatabaseHandle database = nullptr;
    {
        // Swapped out under the lock, so that a cancel from another thread finds either the live
        // record or null. The detach, which may take long, then runs without the lock.
        QMutexLocker lock(&m_crossThreadMutex);
        std::swap(database, m_database);
    }
    if (database) {
        // A cancel that came after the last call may fail the first detach.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (database->database && database->database->Connected())
                    database->database->Disconnect();
                // Leaves the loop after a detach that worked or was not needed. After two failed
                // attempts the record is released all the same.
                break;
            } catch (const std::exception &e) {
                ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlDatabaseThread::releaseAll",
                       "Failed to detach the database, Error: %1", failureText(e));
            }
        }
        release(database);
    }
}

// Deletes the record and leaves the containers alone. The caller has to take the handle out of its
// set, list or member too, or a later lookup would accept a dead address.
template <typename Record>
void ZrSqlDatabaseThread::release(Record *record)
{
    try {
        delete record;
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlDatabaseThread::release", "Failed to release a handle, Error: %1",
               failureText(e));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlDatabaseThread::release", "Failed to release a handle, Error: unknown");
    }
}

// Serves a calling thread that runs no event loop: notifications posted to its objects would
// otherwise stay in the queue. With a loopLevel() of 1 or more the thread's own loop delivers
// them, and this returns without doing anything.
void ZrSqlDatabaseThread::deliverNotifications()
{
    QThread *current = QThread::currentThread();
    const QCoreApplication *application = QCoreApplication::instance();
    // The main thread's loop delivers them soon, and its callers may wait on that loop for them.
    if (!application || current == application->thread() || current->loopLevel() > 0)
        return;
    QCoreApplication::sendPostedEvents();
}

template <typename... Args>
void ZrSqlDatabaseThread::notify(QObject *requester, const char *member, Args &&...args)
{
    if (!requester)
        return;
    QMutexLocker lock(&m_crossThreadMutex);
    if (m_muted)
        return;
    // The member is looked up by name at run time, so renaming a slot or signal in a requester
    // breaks this without a compile error. A requester that lives in another thread gets a posted
    // call with copied arguments. The lock is still held, so muting cannot slip in between the
    // test and the post.
    QMetaObject::invokeMethod(requester, member, Qt::AutoConnection, std::forward<Args>(args)...);
}

void ZrSqlDatabaseThread::notifyError(QObject *requester, const QString &text)
{
    notify(requester, "error", Q_ARG(QString, text));
}

// Spreads one failure over up to three places: the debug log, the exception object of a waiting
// caller, and the error signal if emitError is set. A signalText replaces the text for the signal
// alone, which is how the SQL gets into the signal but not into the log or the exception; a null
// one means that the signal carries the plain text.
void ZrSqlDatabaseThread::fail(QObject *requester, const char *function, const QString &text,
                               ZrSqlException *exception, bool emitError, const QString &signalText)
{
    ZR_LOG(s_logger, ZrLogger::Debug, function, "Request failed, Error: %1", text);
    // Null for queued requests, whose caller is no longer waiting.
    if (exception)
        exception->setExceptionMessage(text);
    if (emitError)
        notifyError(requester, signalText.isNull() ? text : signalText);
}

const IBPP::Database &ZrSqlDatabaseThread::databaseOf(DatabaseHandle handle) const
{
    // The handle is compared before it is dereferenced, so a stale or null one ends in an
    // exception. Callers therefore make this call inside their try block, where it is reported
    // like a failure of the database.
    if (!handle || handle != m_database)
        throw std::invalid_argument("The connection has no database handle");
    return handle->database;
}

const IBPP::Transaction &ZrSqlDatabaseThread::transactionOf(TransactionHandle handle) const
{
    if (!handle || m_transactions.count(handle) == 0)
        throw std::invalid_argument("The transaction has no handle");
    return handle->transaction;
}

const IBPP::Statement &ZrSqlDatabaseThread::statementOf(StatementHandle handle) const
{
    // A released handle is no longer in the set and is refused. The returned reference points into
    // the record and holds until destroyStatement or releaseAll deletes it.
    if (!handle || m_statements.count(handle) == 0)
        throw std::invalid_argument("The statement has no handle");
    return handle->statement;
}

// Answers with false where the other lookups throw: the event slots treat an unknown handle as
// nothing to do.
bool ZrSqlDatabaseThread::hasEvents(EventsHandle handle) const
{
    return handle && std::find(m_events.begin(), m_events.end(), handle) != m_events.end();
}

QString ZrSqlDatabaseThread::traceSql(const IBPP::Statement &statement) const
{
    // Decoding the text per row costs; only the trace needs it.
    return ZrSqlPerfTrace::GetEnabled() ? ZrIBPPUtils::GetStatementSql(statement, m_codec) : QString();
}

// Database ------------------------------------------------------------------------------------

void ZrSqlDatabaseThread::createDatabase(ZrSqlDatabaseImpl *object, QString server, QString database, QString user,
                                         QString password, QString characterSet, QString role, QString createParams)
{
    try {
        // Firebird names this character set SJIS_0208. The factory gets the mapped name, while the
        // codec was chosen in the constructor from the name as given.
        const QString mapped = characterSet == QLatin1String("Shift-JIS") ? QStringLiteral("SJIS_0208") : characterSet;
        IBPP::Database kit =
            ZrIBPPUtils::DatabaseFactory(server, database, user, password, role, mapped, createParams);
        auto *record = new ZrDatabaseHandle{kit};
        DatabaseHandle previous = nullptr;
        {
            // The record is exchanged under the lock and the previous one deleted after it, so
            // that a cancel from another thread does not meet a record that is being deleted.
            QMutexLocker lock(&m_crossThreadMutex);
            previous = m_database;
            m_database = record;
        }
        if (previous)
            release(previous);
        // The requester is blocked in its emit while this runs, so its member can be written from
        // here.
        object->setHandle(record);
    } catch (const std::exception &e) {
        // With a null handle later requests fail in databaseOf() with a clear text.
        object->setHandle(nullptr);
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlDatabaseThread::createDatabase",
               "Failed to create the database handle, Error: %1", failureText(e));
        fail(object, "ZrSqlDatabaseThread::createDatabase", failureText(e), nullptr);
    }
}

void ZrSqlDatabaseThread::createDatabase(ZrSqlDatabaseImpl *object, QString server, QString database, QString user,
                                         QString password, QString characterSet, QString role, QString createParams,
                                         QString aLibPath)
{
    try {
        // Has to come before the database object is made below. A failure is logged, and the
        // creation goes on with the search paths as they were.
        IBPP::ClientLibSearchPaths(toStd(aLibPath.toLatin1()));
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlDatabaseThread::createDatabase",
               "Failed to set the client library path, Error: %1", failureText(e));
    }
    createDatabase(object, server, database, user, password, characterSet, role, createParams);
}

void ZrSqlDatabaseThread::destroyDatabase(DatabaseHandle handle)
{
    // An unknown handle, or one already released, is ignored, so destroying twice does no harm.
    if (!handle || handle != m_database)
        return;
    // A read-ahead step still in the queue then finds reading cleared and returns without touching
    // the cursor.
    for (StatementHandle statement : m_statements)
        haltReadAhead(statement);
    {
        QMutexLocker lock(&m_crossThreadMutex);
        m_database = nullptr;
    }
    release(handle);
}

void ZrSqlDatabaseThread::databaseOpen(ZrSqlDatabaseImpl *object, DatabaseHandle handle, ZrSqlException *exception)
{
    try {
        databaseOf(handle)->Connect();
        notify(object, "databaseOpened");
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::databaseOpen", failureText(e), exception);
    }
}

void ZrSqlDatabaseThread::databaseClose(ZrSqlDatabaseImpl *object, DatabaseHandle handle, ZrSqlException *exception)
{
    try {
        const IBPP::Database &database = databaseOf(handle);
        // Null stands for the statements of all transactions. This has to happen while the
        // connection is up, because a cursor may have to be opened again.
        settleReadAheads(nullptr);
        database->Disconnect();
        notify(object, "databaseClosed");
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::databaseClose", failureText(e), exception);
    }
}

void ZrSqlDatabaseThread::databaseIsOpen(ZrSqlDatabaseImpl *object, DatabaseHandle handle, bool *result)
{
    try {
        *result = databaseOf(handle)->Connected();
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::databaseIsOpen", failureText(e), nullptr);
    }
}

void ZrSqlDatabaseThread::databaseInfo(ZrSqlDatabaseImpl *object, DatabaseHandle handle, DatabaseInfo info,
                                       QString *result, ZrSqlException *exception)
{
    try {
        const IBPP::Database &database = databaseOf(handle);
        const char *text = nullptr;
        switch (info) {
        case DatabaseInfo::Server: text = database->ServerName(); break;
        case DatabaseInfo::Database: text = database->DatabaseName(); break;
        case DatabaseInfo::User: text = database->Username(); break;
        case DatabaseInfo::Password: text = database->UserPassword(); break;
        case DatabaseInfo::CharacterSet: text = database->CharSet(); break;
        case DatabaseInfo::Role: text = database->RoleName(); break;
        case DatabaseInfo::CreateParams: text = database->CreateParams(); break;
        default:
            // Asking here for a numeric item is a programming error and is reported as a failure.
            // A value that belongs to neither group gives a null string and no error.
            if (int(info) >= int(DatabaseInfo::Ods) && int(info) <= int(DatabaseInfo::SpaceReserve))
                throw std::logic_error("Implementation error. To get this information call DatabaseInfoEx!");
            *result = QString();
            return;
        }
        // A null pointer from the client layer counts as length 0 and gives an empty text.
        const int length = text ? int(std::strlen(text)) : 0;
        *result = m_codec ? m_codec->toUnicode(text, length) : QString::fromLatin1(text, length);
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::databaseInfo", failureText(e), exception);
    }
}

void ZrSqlDatabaseThread::databaseInfoEx(ZrSqlDatabaseImpl *object, DatabaseHandle handle, DatabaseInfo info,
                                         int &result, ZrSqlException *exception)
{
    try {
        const IBPP::Database &database = databaseOf(handle);
        // The counterpart of the test in databaseInfo: the text items lie below Ods.
        if (int(info) < int(DatabaseInfo::Ods))
            throw std::logic_error("Implementation error. To get this information call DatabaseInfo!");
        int value = 0;
        bool flag = false;
        // Info() fills in those places whose pointer is not null, so each case asks for a single
        // item by the position of its argument. The last two places take a bool, which is turned
        // into 0 or 1.
        switch (info) {
        case DatabaseInfo::Ods: database->Info(&value, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); break;
        case DatabaseInfo::OdsMinor: database->Info(nullptr, &value, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); break;
        case DatabaseInfo::PageSize: database->Info(nullptr, nullptr, &value, nullptr, nullptr, nullptr, nullptr, nullptr); break;
        case DatabaseInfo::PageAllocated: database->Info(nullptr, nullptr, nullptr, &value, nullptr, nullptr, nullptr, nullptr); break;
        case DatabaseInfo::BufferAllocated: database->Info(nullptr, nullptr, nullptr, nullptr, &value, nullptr, nullptr, nullptr); break;
        case DatabaseInfo::SweepInterval: database->Info(nullptr, nullptr, nullptr, nullptr, nullptr, &value, nullptr, nullptr); break;
        case DatabaseInfo::ForceWrites:
            database->Info(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &flag, nullptr);
            value = flag ? 1 : 0;
            break;
        case DatabaseInfo::SpaceReserve:
            database->Info(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &flag);
            value = flag ? 1 : 0;
            break;
        default: break;
        }
        // Assigned after the query has succeeded; when it throws, the caller keeps its initial
        // value.
        result = value;
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::databaseInfoEx", failureText(e), exception);
    }
}

void ZrSqlDatabaseThread::databaseConnectedUsers(ZrSqlDatabaseImpl *object, DatabaseHandle handle,
                                                 QStringList *result, ZrSqlException *exception)
{
    try {
        *result = ZrIBPPUtils::GetDatabaseConnectedUsers(databaseOf(handle));
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::databaseConnectedUsers", failureText(e), exception);
    }
}

// Transactions --------------------------------------------------------------------------------

void ZrSqlDatabaseThread::createTransaction(ZrSqlTransactionImpl *object, DatabaseHandle database,
                                            ZrSqlTransactionMode mode)
{
    try {
        IBPP::TAM access = IBPP::amWrite;
        IBPP::TIL isolation = IBPP::ilConcurrency;
        ZrIBPPUtils::GetTransactionModeParameters(mode, access, isolation);
        // lrWait makes a lock conflict wait for the other transaction instead of failing at once.
        IBPP::Transaction kit =
            IBPP::TransactionFactory(databaseOf(database), access, isolation, IBPP::lrWait, IBPP::TFF(0));
        // The access mode is remembered as readOnly. createStatement copies it into its records,
        // and startReadAhead() requires it.
        auto *record = new ZrTransactionHandle{kit, access == IBPP::amRead};
        m_transactions.insert(record);
        object->setHandle(record);
    } catch (const std::exception &e) {
        object->setHandle(nullptr);
        fail(object, "ZrSqlDatabaseThread::createTransaction", failureText(e), nullptr);
    }
}

void ZrSqlDatabaseThread::destroyTransaction(TransactionHandle handle)
{
    // The erase is the lookup as well: 0 means unknown or already destroyed, and the record is
    // then left alone.
    if (!handle || m_transactions.erase(handle) == 0)
        return;
    release(handle);
}

// Common body of the four transaction slots: settle the cursors, call the client layer, then tell
// the requester. An exception skips the notifications, so the requester hears either of the
// outcome or of the failure.
void ZrSqlDatabaseThread::transactionStep(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                          ZrSqlException *exception, ZrSqlTraceEvent step)
{
    try {
        const IBPP::Transaction &transaction = transactionOf(handle);
        // Commit and rollback close the cursors of the transaction, so rows read ahead must be
        // given up first. A retaining commit keeps the cursors open, and its read-aheads go on.
        if (step == ZrSqlTraceEvent::TransactionCommit || step == ZrSqlTraceEvent::TransactionRollback)
            settleReadAheads(transaction.intf());
        {
            ZrSqlTraceScope scope(step, live(object));
            // Rollback is the default branch here and in the switch below: a new step without a
            // case of its own would roll back.
            switch (step) {
            case ZrSqlTraceEvent::TransactionStart: transaction->Start(); break;
            case ZrSqlTraceEvent::TransactionCommit: transaction->Commit(); break;
            case ZrSqlTraceEvent::TransactionCommitRetaining: transaction->CommitRetain(); break;
            default: transaction->Rollback(); break;
            }
        }
        switch (step) {
        case ZrSqlTraceEvent::TransactionStart: notify(object, "started"); break;
        case ZrSqlTraceEvent::TransactionCommit: notify(object, "commited"); break;
        // The transaction stays active after a retaining commit, so the requester is told of an
        // end and of a new start.
        case ZrSqlTraceEvent::TransactionCommitRetaining:
            notify(object, "commited");
            notify(object, "started");
            break;
        default: notify(object, "rolledBack"); break;
        }
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::transactionStep", failureText(e), exception);
    }
}

void ZrSqlDatabaseThread::transactionStart(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                           ZrSqlException *exception)
{
    transactionStep(object, handle, exception, ZrSqlTraceEvent::TransactionStart);
}

void ZrSqlDatabaseThread::transactionCommit(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                            ZrSqlException *exception)
{
    transactionStep(object, handle, exception, ZrSqlTraceEvent::TransactionCommit);
}

void ZrSqlDatabaseThread::transactionCommitRetaining(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                                     ZrSqlException *exception)
{
    transactionStep(object, handle, exception, ZrSqlTraceEvent::TransactionCommitRetaining);
}

void ZrSqlDatabaseThread::transactionRollBack(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                              ZrSqlException *exception)
{
    transactionStep(object, handle, exception, ZrSqlTraceEvent::TransactionRollback);
}

void ZrSqlDatabaseThread::transactionIsStarted(ZrSqlTransactionImpl *object, TransactionHandle handle, bool *result)
{
    try {
        *result = transactionOf(handle)->Started();
    } catch (const std::exception &e) {
        *result = false;
        fail(object, "ZrSqlDatabaseThread::transactionIsStarted", failureText(e), nullptr);
    }
}

// Statements ----------------------------------------------------------------------------------

void ZrSqlDatabaseThread::createStatement(ZrSqlStatementImpl *object, DatabaseHandle database,
                                          TransactionHandle transaction)
{
    try {
        IBPP::Statement kit = IBPP::StatementFactory(databaseOf(database), transactionOf(transaction));
        // The transaction record is read after transactionOf() has accepted its handle in the line
        // above; the order matters, as an unknown handle must throw before it is dereferenced. The
        // record starts without a read-ahead.
        auto *record = new ZrStatementHandle{kit, transaction->readOnly, nullptr};
        m_statements.insert(record);
        object->setHandle(record);
    } catch (const std::exception &e) {
        object->setHandle(nullptr);
        fail(object, "ZrSqlDatabaseThread::createStatement", failureText(e), nullptr);
    }
}

void ZrSqlDatabaseThread::createStatement(ZrSqlStatementImpl *object, DatabaseHandle database,
                                          TransactionHandle transaction, QString sql)
{
    try {
        // The SQL is sent as bytes in the connection's character set, hence the encoding with the
        // worker's codec.
        IBPP::Statement kit = IBPP::StatementFactory(databaseOf(database), transactionOf(transaction),
                                                     toStd(ZrIBPPUtils::EncodeString(m_codec, sql)));
        auto *record = new ZrStatementHandle{kit, transaction->readOnly, nullptr};
        m_statements.insert(record);
        object->setHandle(record);
    } catch (const std::exception &e) {
        object->setHandle(nullptr);
        fail(object, "ZrSqlDatabaseThread::createStatement", failureText(e), nullptr, true,
             withSql(failureText(e), sql));
    }
}

void ZrSqlDatabaseThread::destroyStatement(StatementHandle handle)
{
    if (!handle || m_statements.erase(handle) == 0)
        return;
    // Wakes a caller waiting on the buffer and outdates steps still queued for it, before the
    // record goes away.
    dropReadAhead(handle);
    release(handle);
}

// Starts the statement's transaction if the caller has not, since a statement can be neither
// prepared nor executed outside one. Unlike transactionStep() it sends no started notification.
void ZrSqlDatabaseThread::startImplicitly(ZrSqlStatementImpl *object, const IBPP::Statement &statement)
{
    const IBPP::Transaction transaction = statement->TransactionPtr();
    if (transaction->Started())
        return;
    // The requester is asked for its transaction only if live() returns it; the trace goes without
    // one otherwise.
    ZrSqlTraceScope scope(ZrSqlTraceEvent::TransactionStart, live(object) ? object->transactionImpl() : nullptr);
    transaction->Start();
}

void ZrSqlDatabaseThread::statementPrepare(ZrSqlStatementImpl *object, StatementHandle handle, QString sql,
                                           ZrSqlException *exception)
{
    try {
        const IBPP::Statement &statement = statementOf(handle);
        // Comes before the cursor is replaced, here and in the execute slots: rows of the old
        // result must not be handed out as rows of the new one.
        dropReadAhead(handle);
        startImplicitly(object, statement);
        {
            ZrSqlTraceScope scope(ZrSqlTraceEvent::StatementPrepare, live(object), sql);
            ZrIBPPUtils::StatementPrepare(statement, sql, m_codec);
        }
        notify(object, "emitPrepared");
    } catch (const std::exception &e) {
        // A requester with safePrepare() set gets no error signal, though the exception object is
        // still filled. m_muted is tested first because a muted requester may no longer exist.
        fail(object, "ZrSqlDatabaseThread::statementPrepare", failureText(e), exception, !m_muted && !object->safePrepare());
    }
}

void ZrSqlDatabaseThread::statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, bool startFetch,
                                           ZrSqlException *exception)
{
    try {
        const IBPP::Statement &statement = statementOf(handle);
        dropReadAhead(handle);
        startImplicitly(object, statement);
        const QString text = traceSql(statement);
        {
            ZrSqlTraceScope scope(ZrSqlTraceEvent::StatementExecute, live(object), text);
            ZrIBPPUtils::StatementExecute(statement);
        }
        notify(object, "executed");
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementExecute", failureText(e), exception);
        // Without a result there is nothing to fetch.
        return;
    }
    // Outside the try block on purpose of reporting: startFetching() handles its own failures, so
    // a failed first fetch is not taken for a failed execution.
    if (startFetch)
        startFetching(object, handle);
}

void ZrSqlDatabaseThread::statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, QString sql,
                                           bool startFetch, ZrSqlException *exception)
{
    try {
        const IBPP::Statement &statement = statementOf(handle);
        dropReadAhead(handle);
        startImplicitly(object, statement);
        {
            ZrSqlTraceScope scope(ZrSqlTraceEvent::StatementExecute, live(object), sql);
            ZrIBPPUtils::StatementExecute(statement, sql, m_codec);
        }
        // Executing with a text includes the prepare, so both notifications follow, in the order
        // of the steps.
        notify(object, "emitPrepared");
        notify(object, "executed");
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementExecute", failureText(e), exception, true,
             withSql(failureText(e), sql));
        return;
    }
    if (startFetch)
        startFetching(object, handle);
}

void ZrSqlDatabaseThread::statementExecuteScript(ZrSqlStatementImpl *object, StatementHandle handle,
                                                 QStringList sql)
{
    // Runs the statements in order and ends at the first failure, without undoing those that went
    // before. The final executed notification is sent once, after the last statement, and also for
    // an empty list.
    for (int index = 0; index < sql.size(); ++index) {
        // Asked again before each statement, so that a cancelled script stops between two
        // statements and no longer touches a requester that has gone.
        const ZrSqlStatementImpl *requester = live(object);
        if (!requester || requester->scriptCancelled())
            return;
        notify(object, "startScriptStatement", Q_ARG(int, index));
        const QString &text = sql.at(index);
        try {
            const IBPP::Statement &statement = statementOf(handle);
            dropReadAhead(handle);
            startImplicitly(object, statement);
            ZrSqlTraceScope scope(ZrSqlTraceEvent::StatementExecute, live(object), text);
            ZrIBPPUtils::StatementExecute(statement, text, m_codec);
        } catch (const std::exception &e) {
            fail(object, "ZrSqlDatabaseThread::statementExecuteScript", failureText(e), nullptr, true,
                 withSql(failureText(e), text));
            return;
        }
    }
    notify(object, "executed");
}

void ZrSqlDatabaseThread::statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, ZrSqlRow params,
                                           bool startFetch, ZrSqlException *exception)
{
    try {
        const IBPP::Statement &statement = statementOf(handle);
        dropReadAhead(handle);
        startImplicitly(object, statement);
        // Follows startImplicitly() because Firebird can store a blob value only within a running
        // transaction.
        ZrIBPPUtils::SetStatementParameterValues(statement->DatabasePtr(), statement->TransactionPtr(), statement,
                                                 params, m_codec);
        const QString text = traceSql(statement);
        {
            ZrSqlTraceScope scope(ZrSqlTraceEvent::StatementExecute, live(object), text);
            ZrIBPPUtils::StatementExecute(statement);
        }
        notify(object, "executed");
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementExecute", failureText(e), exception);
        return;
    }
    if (startFetch)
        startFetching(object, handle);
}

void ZrSqlDatabaseThread::statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, QString sql,
                                           ZrSqlRow params, bool startFetch, ZrSqlException *exception)
{
    try {
        const IBPP::Statement &statement = statementOf(handle);
        dropReadAhead(handle);
        startImplicitly(object, statement);
        {
            // The prepare is a step of its own here, because parameters can be set only once the
            // statement knows its placeholders.
            ZrSqlTraceScope scope(ZrSqlTraceEvent::StatementPrepare, live(object), sql);
            ZrIBPPUtils::StatementPrepare(statement, sql, m_codec);
        }
        // Sent before the parameters are set, so a requester may see emitPrepared and then a
        // failure.
        notify(object, "emitPrepared");
        ZrIBPPUtils::SetStatementParameterValues(statement->DatabasePtr(), statement->TransactionPtr(), statement,
                                                 params, m_codec);
        const QString text = traceSql(statement);
        {
            ZrSqlTraceScope scope(ZrSqlTraceEvent::StatementExecute, live(object), text);
            statement->Execute();
        }
        notify(object, "executed");
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementExecute", failureText(e), exception, true,
             withSql(failureText(e), sql));
        return;
    }
    if (startFetch)
        startFetching(object, handle);
}

void ZrSqlDatabaseThread::statementSetParam(ZrSqlStatementImpl *object, StatementHandle handle, int column,
                                            ZrSqlVariant param, ZrSqlException *exception)
{
    try {
        const IBPP::Statement &statement = statementOf(handle);
        ZrIBPPUtils::SetStatementParameterValue(statement->DatabasePtr(), statement->TransactionPtr(), statement,
                                                column, param, m_codec);
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementSetParam", failureText(e), exception);
    }
}

void ZrSqlDatabaseThread::statementGetSql(ZrSqlStatementImpl *object, StatementHandle handle, QString *sql)
{
    try {
        *sql = ZrIBPPUtils::GetStatementSql(statementOf(handle), m_codec);
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementGetSql", failureText(e), nullptr);
    }
}

void ZrSqlDatabaseThread::statementGetAffectedRows(ZrSqlStatementImpl *object, StatementHandle handle,
                                                   int *affectedRows, ZrSqlException *exception)
{
    try {
        const IBPP::Statement &statement = statementOf(handle);
        // Halts but does not drop: the rows already fetched stay in the buffer for the caller.
        haltReadAhead(handle);
        *affectedRows = ZrIBPPUtils::GetStatementAffectedRows(statement);
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementGetAffectedRows", failureText(e), exception);
    }
}

// Gives the next row in cursor order: first what was read ahead, then, on Ask, a fetch of its own.
// Returns false at the end of the result and throws on failure, also for a failure the read-ahead
// met earlier and stored.
bool ZrSqlDatabaseThread::fetchNextRow(ZrSqlStatementImpl *object, StatementHandle handle, ZrSqlRow &row)
{
    QString failure;
    switch (takeReadAhead(handle, row, failure)) {
    case ZrSqlReadAhead::Take::Row: return true;
    case ZrSqlReadAhead::Take::NoRow: return false;
    case ZrSqlReadAhead::Take::Failure: throw std::runtime_error(failure.toLocal8Bit().toStdString());
    case ZrSqlReadAhead::Take::Ask: break;
    }
    const IBPP::Statement &statement = handle->statement;
    bool hasRow = false;
    {
        ZrSqlTraceScope scope(ZrSqlTraceEvent::StatementFetch, live(object), traceSql(statement));
        hasRow = ZrIBPPUtils::StatementFetch(statement);
    }
    // The columns are read only for a row that exists; at the end, row is left as it was passed
    // in.
    if (hasRow)
        ZrIBPPUtils::GetStatementColumnValues(statement->DatabasePtr(), statement->TransactionPtr(), statement, row,
                                              m_codec);
    return hasRow;
}

// Read-ahead ----------------------------------------------------------------------------------

ZrSqlReadAhead::Take ZrSqlDatabaseThread::takeReadAhead(StatementHandle handle, ZrSqlRow &row, QString &failure)
{
    // A copy and not a reference: dropReadAhead() below resets the handle's own pointer, and the
    // buffer has to outlive that.
    const std::shared_ptr<ZrSqlReadAhead> readAhead = handle->readAhead;
    if (!readAhead)
        return ZrSqlReadAhead::Take::Ask;
    haltReadAhead(handle);
    {
        // The block ends before dropReadAhead() is called, because that takes the same mutex.
        QMutexLocker lock(&readAhead->mutex);
        if (readAhead->hasUntaken()) {
            // Not evaluated afterwards: the reading has just been halted, so no further step is
            // queued from here.
            bool wantStep = false;
            return readAhead->takeLocked(row, failure, wantStep);
        }
    }
    // Every row read ahead is taken: from here the client layer's cursor is the caller's.
    dropReadAhead(handle);
    return ZrSqlReadAhead::Take::Ask;
}

void ZrSqlDatabaseThread::setReadAheadRows(int rows)
{
    // 0 turns the read-ahead off, and a negative count is treated as 0. A read-ahead that is
    // already running keeps the capacity it started with.
    s_readAheadRows = std::max(rows, 0);
}

int ZrSqlDatabaseThread::readAheadRows()
{
    return s_readAheadRows.load();
}

// Posts one more step for an existing read-ahead. The generation is noted now; if the buffer is
// dropped or started afresh before the step runs, the numbers differ and the step returns. The
// copied pointer keeps the buffer alive until then.
void ZrSqlDatabaseThread::queueReadAheadStep(StatementHandle handle, const std::shared_ptr<ZrSqlReadAhead> &readAhead)
{
    quint64 generation = 0;
    {
        QMutexLocker lock(&readAhead->mutex);
        generation = readAhead->generation;
    }
    std::shared_ptr<ZrSqlReadAhead> shared = readAhead;
    QMetaObject::invokeMethod(
        this, [this, handle, shared, generation] { readAheadStep(handle, shared, generation); }, Qt::QueuedConnection);
}

// Called once the caller has got a row by a direct fetch. Whenever a condition fails it just
// returns, and the statement goes on with one request per row.
void ZrSqlDatabaseThread::startReadAhead(ZrSqlStatementImpl *object, StatementHandle handle, const ZrSqlRow &row)
{
    const int capacity = s_readAheadRows.load();
    // A write transaction would let the caller change rows the cursor has not reached yet, a
    // locking SELECT would lock rows the caller never asked for, and the trace shows each fetch.
    if (capacity <= 0 || !handle->readOnly || m_muted || ZrSqlPerfTrace::GetEnabled())
        return;
    try {
        const IBPP::Statement &statement = handle->statement;
        if (statement->Type() != IBPP::stSelect)
            return;
        // Blob and array contents are read with their row: a batch of them could hold a great
        // deal of memory.
        for (int column = 1; column <= statement->Columns(); ++column) {
            const IBPP::SDT type = statement->ColumnType(column);
            if (type == IBPP::sdBlob || type == IBPP::sdArray)
                return;
        }
    } catch (const std::exception &) {
        // Not reported: the caller already has its row, and reading ahead is optional.
        return;
    }
    // The buffer belongs to the statement object and is used again for each read-ahead, so every
    // field that could carry over an old state is reset under the lock.
    const std::shared_ptr<ZrSqlReadAhead> &readAhead = object->readAhead();
    quint64 generation = 0;
    {
        QMutexLocker lock(&readAhead->mutex);
        readAhead->rows.clear();
        readAhead->end = ZrSqlReadAhead::End::None;
        readAhead->failure.clear();
        readAhead->cursorClosed = false;
        readAhead->ahead = false;
        // The row the caller is getting now. statementValues() returns it once the cursor has
        // moved on.
        readAhead->last = row;
        readAhead->capacity = capacity;
        // A quarter of the capacity, held between 1 and 32: a capacity of 256 gives 32, 20 gives
        // 5, and 3 gives 1.
        readAhead->wakeRows = std::max(1, std::min(32, capacity / 4));
        readAhead->waiting = false;
        // The count of queued requests as it stood when the reading began.
        readAhead->queuedRequests = m_queuedRequests.load();
        readAhead->reading = true;
        readAhead->stepQueued = true;
        // The new number outdates steps that were posted for an earlier use of this buffer.
        generation = ++readAhead->generation;
    }
    handle->readAhead = readAhead;
    std::shared_ptr<ZrSqlReadAhead> shared = readAhead;
    // Posted and not called directly: the current slot returns first, which releases the waiting
    // caller with its row, and the reading starts after that.
    QMetaObject::invokeMethod(
        this, [this, handle, shared, generation] { readAheadStep(handle, shared, generation); }, Qt::QueuedConnection);
}

// Fetches rows into the buffer until it is full, the cursor ends, a fetch fails or reading has
// been cleared. The client call runs without the mutex, which is taken just to store the outcome,
// so the caller can take rows while the next one is being fetched.
void ZrSqlDatabaseThread::readAheadStep(StatementHandle handle, const std::shared_ptr<ZrSqlReadAhead> &readAhead,
                                        quint64 generation)
{
    // The handle may be gone, or its read-ahead started afresh, since the step was queued.
    if (m_statements.count(handle) == 0 || handle->readAhead != readAhead)
        return;
    {
        QMutexLocker lock(&readAhead->mutex);
        if (readAhead->generation != generation)
            return;
        if (!readAhead->reading || m_muted || ZrSqlPerfTrace::GetEnabled()) {
            readAhead->reading = false;
            readAhead->stepQueued = false;
            // A caller may be waiting for rows that will not come now; without the wake it would
            // sleep on.
            readAhead->changed.wakeAll();
            return;
        }
    }
    const IBPP::Statement &statement = handle->statement;
    ZrSqlRow row;
    for (;;) {
        bool hasRow = false;
        bool fetched = false;
        bool failed = false;
        QString failure;
        try {
            hasRow = ZrIBPPUtils::StatementFetch(statement);
            // Tells a failed fetch from a failure while reading the columns of a row that was
            // fetched.
            fetched = true;
            if (hasRow)
                ZrIBPPUtils::GetStatementColumnValues(statement->DatabasePtr(), statement->TransactionPtr(),
                                                      statement, row, m_codec);
        } catch (const std::exception &e) {
            failed = true;
            failure = failureText(e);
        }
        QMutexLocker lock(&readAhead->mutex);
        // Set at the end of the result and on failure too: in each case the cursor no longer
        // stands on the row the caller took last.
        readAhead->ahead = true;
        if (failed || !hasRow) {
            // As a fetch of the caller's would have: the failure or the end comes in its place.
            if (failed) {
                ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlDatabaseThread::statementFetchSingleRow",
                       "Request failed, Error: %1", failure);
                readAhead->end = ZrSqlReadAhead::End::Failure;
                readAhead->failure = failure;
            } else {
                readAhead->end = ZrSqlReadAhead::End::NoRow;
            }
            // True when the fetch threw or met the end. If reading the columns failed, fetched and
            // hasRow are both true and the cursor still counts as open. settleReadAheads() uses
            // this to decide about reopening.
            readAhead->cursorClosed = !fetched || !hasRow;
            readAhead->reading = false;
            readAhead->stepQueued = false;
            readAhead->changed.wakeAll();
            return;
        }
        readAhead->rows.push_back(std::move(row));
        // The row just stored has given its contents away; a spare one, if there is any, takes its
        // place so that its storage serves the next fetch.
        if (!readAhead->spare.empty()) {
            row.swap(readAhead->spare.back());
            readAhead->spare.pop_back();
        }
        // A full buffer ends this step but leaves reading set: the read-ahead is paused, and with
        // stepQueued cleared another step can be queued.
        if (!readAhead->reading || int(readAhead->rows.size()) >= readAhead->capacity) {
            readAhead->stepQueued = false;
            readAhead->changed.wakeAll();
            return;
        }
        // Waking the caller for every row would hand the two threads back and forth per row.
        if (readAhead->waiting && int(readAhead->rows.size()) >= readAhead->wakeRows)
            readAhead->changed.wakeAll();
    }
}

// Stops the reading but keeps the rows, the stored end and the generation, so what was read can
// still be taken. Waiting callers are woken to look at the state again.
void ZrSqlDatabaseThread::haltReadAhead(StatementHandle handle)
{
    const std::shared_ptr<ZrSqlReadAhead> &readAhead = handle->readAhead;
    if (!readAhead)
        return;
    QMutexLocker lock(&readAhead->mutex);
    readAhead->reading = false;
    readAhead->changed.wakeAll();
}

// Gives up the read-ahead altogether: the handle lets go of the buffer, and its rows and stored
// end are discarded. Meant for the points where the rows no longer matter or have all been taken.
void ZrSqlDatabaseThread::dropReadAhead(StatementHandle handle)
{
    const std::shared_ptr<ZrSqlReadAhead> readAhead = std::move(handle->readAhead);
    handle->readAhead.reset();
    if (!readAhead)
        return;
    QMutexLocker lock(&readAhead->mutex);
    readAhead->rows.clear();
    readAhead->spare.clear();
    readAhead->end = ZrSqlReadAhead::End::None;
    readAhead->ahead = false;
    readAhead->reading = false;
    readAhead->stepQueued = false;
    // A step still in the queue carries the old number and returns without fetching, even if the
    // same buffer is in use again by then.
    ++readAhead->generation;
    readAhead->changed.wakeAll();
}

// Prepares statements for the end of their transaction, or of the connection when transaction is
// null. Rows not yet taken are thrown away but the buffer stays attached; the caller's next fetch
// finds it empty, drops it and asks the client layer.
void ZrSqlDatabaseThread::settleReadAheads(const IBPP::ITransaction *transaction)
{
    for (StatementHandle handle : m_statements) {
        const std::shared_ptr<ZrSqlReadAhead> readAhead = handle->readAhead;
        if (!readAhead)
            continue;
        // Inside the loop, so that a failure with one statement does not keep the others from
        // being settled.
        try {
            const IBPP::Statement &statement = handle->statement;
            const IBPP::Transaction owner = statement->TransactionPtr();
            // Statements of other transactions keep their rows and go on reading.
            if (transaction && owner.intf() != transaction)
                continue;
            bool reopen = false;
            {
                QMutexLocker lock(&readAhead->mutex);
                readAhead->reading = false;
                // Worked out before the rows and the stored end are cleared, because afterwards
                // nothing would be left to take and the answer would be false.
                reopen = readAhead->hasUntaken() && readAhead->cursorClosed;
                readAhead->rows.clear();
                readAhead->end = ZrSqlReadAhead::End::None;
                readAhead->changed.wakeAll();
            }
            // The read-ahead met the end of the cursor, which closed it, where the caller's
            // cursor was still open: open it again, so that the end of the transaction closes
            // it and the caller's next fetch fails as it would have.
            if (reopen && owner->Started())
                statement->Execute();
        } catch (const std::exception &e) {
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlDatabaseThread::settleReadAheads",
                   "Failed to reopen a cursor read ahead, Error: %1", failureText(e));
        }
    }
}

// Begins a fetch that is reported by notifications: aboutToFetch, then fetchStarted once the first
// fetch has succeeded, then either the first row or fetchFinished. It throws nothing, so the
// execute slots can call it after their own try block.
void ZrSqlDatabaseThread::startFetching(ZrSqlStatementImpl *object, StatementHandle handle)
{
    notify(object, "aboutToFetch");
    try {
        const IBPP::Statement &statement = statementOf(handle);
        // A closed connection or an ended transaction counts as an empty result, not as an error;
        // the requester still sees a start and a finish.
        if (!statement->DatabasePtr()->Connected() || !statement->TransactionPtr()->Started()) {
            notify(object, "fetchStarted");
            notify(object, "fetchFinished");
            return;
        }
        ZrSqlRow row;
        const bool hasRow = fetchNextRow(object, handle, row);
        notify(object, "fetchStarted");
        if (hasRow)
            notify(object, "fetchDataset", Q_ARG(ZrSqlRow, row));
        else
            notify(object, "fetchFinished");
    } catch (const std::exception &e) {
        // Every fetch that began also finishes.
        fail(object, "ZrSqlDatabaseThread::statementStartFetch", failureText(e), nullptr);
        notify(object, "fetchFinished");
    }
}

void ZrSqlDatabaseThread::statementStartFetch(ZrSqlStatementImpl *object, StatementHandle handle)
{
    startFetching(object, handle);
}

void ZrSqlDatabaseThread::statementFetchNext(ZrSqlStatementImpl *object, StatementHandle handle)
{
    // Muted is tested first, so that a requester which may be gone is not asked.
    const bool stop = m_muted || object->takeStopRequest();
    try {
        const IBPP::Statement &statement = statementOf(handle);
        // A stop request, an ended transaction and a closed connection all lead to the same
        // fetchFinished as the end of the rows.
        if (stop || !statement->TransactionPtr()->Started() || !statement->DatabasePtr()->Connected()) {
            notify(object, "fetchFinished");
            return;
        }
        ZrSqlRow row;
        // One row per request: the loop over the rows lies with the requester, which asks again
        // for the next one.
        if (fetchNextRow(object, handle, row))
            notify(object, "fetchDataset", Q_ARG(ZrSqlRow, row));
        else
            notify(object, "fetchFinished");
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementFetchNext", failureText(e), nullptr);
        notify(object, "fetchFinished");
    }
}

void ZrSqlDatabaseThread::statementFetchSingleRow(ZrSqlStatementImpl *object, StatementHandle handle,
                                                  ZrSqlRow *result, ZrSqlException *exception)
{
    // The waiting caller's fetch. Rows left in the buffer come first; when there are none, the
    // cursor is asked directly, and a row found there starts the read-ahead again.
    try {
        const IBPP::Statement &statement = statementOf(handle);
        // Rows read ahead that the caller did not take itself, because a queued request came
        // first, come through here, in order.
        QString failure;
        switch (takeReadAhead(handle, *result, failure)) {
        case ZrSqlReadAhead::Take::Row:
        case ZrSqlReadAhead::Take::NoRow: return;
        case ZrSqlReadAhead::Take::Failure: throw std::runtime_error(failure.toLocal8Bit().toStdString());
        case ZrSqlReadAhead::Take::Ask: break;
        }
        bool hasRow = false;
        {
            ZrSqlTraceScope scope(ZrSqlTraceEvent::StatementFetch, live(object), traceSql(statement));
            hasRow = ZrIBPPUtils::StatementFetch(statement);
        }
        if (hasRow) {
            ZrIBPPUtils::GetStatementColumnValues(statement->DatabasePtr(), statement->TransactionPtr(), statement,
                                                  *result, m_codec);
            // Comes after the row is complete, since a copy of it is kept as the caller's last
            // row.
            startReadAhead(object, handle, *result);
        } else {
            for (ZrSqlVariant &value : *result)
                value.setNull();
            // An empty row is how the caller recognises the end of the result; genId(), for one,
            // tests for it.
            result->clear();
        }
    } catch (const std::exception &e) {
        result->clear();
        // The waiting caller gets the failure through its exception object, so no error signal is
        // sent for it.
        fail(object, "ZrSqlDatabaseThread::statementFetchSingleRow", failureText(e), exception, false);
    }
}

void ZrSqlDatabaseThread::statementIsPrepared(ZrSqlStatementImpl *object, StatementHandle handle, bool *result,
                                              ZrSqlException *exception)
{
    // Neither is used: an unknown handle or a failing query simply means not prepared, and nothing
    // is reported.
    Q_UNUSED(object)
    Q_UNUSED(exception)
    try {
        *result = ZrIBPPUtils::GetStatementPrepared(statementOf(handle));
    } catch (const std::exception &) {
        *result = false;
    }
}

void ZrSqlDatabaseThread::statementInfo(ZrSqlStatementImpl *object, StatementHandle handle, StatementInfo info,
                                        QVariant param, QVariant *result, ZrSqlException *exception)
{
    try {
        const IBPP::Statement &statement = statementOf(handle);
        // A request outside this range leaves the caller's result untouched. The cast below
        // depends on StatementInfo and ZrStatementInfo having the same numbers, so both must
        // change together.
        if (int(info) < int(StatementInfo::Plan) || int(info) > int(StatementInfo::ColumnRelationAlias))
            return;
        *result = ZrIBPPUtils::GetStatementInfo(statement, ZrIBPPUtils::ZrStatementInfo(int(info)), param);
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementInfo", failureText(e), exception);
    }
}

void ZrSqlDatabaseThread::statementValues(ZrSqlStatementImpl *object, StatementHandle handle,
                                          ZrSqlVariantList &values, ZrSqlException *exception)
{
    try {
        const IBPP::Statement &statement = statementOf(handle);
        if (const std::shared_ptr<ZrSqlReadAhead> readAhead = handle->readAhead) {
            // The client layer's current row is further on: the caller's is the one it took last.
            haltReadAhead(handle);
            QMutexLocker lock(&readAhead->mutex);
            // False as long as no step has fetched yet: the cursor then still stands on the
            // caller's row, and the values are read from it below.
            if (readAhead->ahead) {
                values = readAhead->last;
                return;
            }
        }
        ZrIBPPUtils::GetStatementColumnValues(statement->DatabasePtr(), statement->TransactionPtr(), statement, values,
                                              m_codec);
    } catch (const std::exception &e) {
        fail(object, "ZrSqlDatabaseThread::statementValues", failureText(e), exception, false);
    }
}

// Events --------------------------------------------------------------------------------------

void ZrSqlDatabaseThread::createEvents(ZrSqlEventsImpl *aObject, DatabaseHandle aDbHandle)
{
    try {
        IBPP::Events kit = IBPP::EventsFactory(databaseOf(aDbHandle));
        auto *record = new ZrEventsHandle{kit};
        // hasEvents() searches this list; a handle that is not in it is ignored by the event
        // slots.
        m_events.push_back(record);
        aObject->setEventsHandle(record);
    } catch (const std::exception &e) {
        // The failure is logged and no error signal is sent. With a null handle the other event
        // slots do nothing.
        aObject->setEventsHandle(nullptr);
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlDatabaseThread::createEvents",
               "Failed to create the event object, Error: %1", failureText(e));
    }
}

void ZrSqlDatabaseThread::destroyEvents(EventsHandle aHandle)
{
    const auto found = std::find(m_events.begin(), m_events.end(), aHandle);
    // The list is searched for the address, so an unknown or already destroyed handle is left
    // alone.
    if (!aHandle || found == m_events.end())
        return;
    m_events.erase(found);
    release(aHandle);
}

void ZrSqlDatabaseThread::eventAdd(ZrSqlEventsImpl *aObject, EventsHandle aHandle, QString aEventName)
{
    if (m_muted || !hasEvents(aHandle))
        return;
    logEventFailure("ZrSqlDatabaseThread::eventAdd", QStringLiteral("Failed to add event, Name: %1").arg(aEventName), [&] {
        // The receiver is registered by pointer and called back from Dispatch(), so it has to live
        // until the name is dropped or the event object is released.
        aHandle->events->Add(toStd(ZrIBPPUtils::EncodeString(m_codec, aEventName)), aObject->eventReceiver());
    });
}

void ZrSqlDatabaseThread::eventDrop(ZrSqlEventsImpl *aObject, EventsHandle aHandle, QString aEventName)
{
    Q_UNUSED(aObject)
    if (m_muted || !hasEvents(aHandle))
        return;
    // The name is encoded exactly as in eventAdd, because the client layer compares the bytes.
    logEventFailure("ZrSqlDatabaseThread::eventDrop", QStringLiteral("Failed to drop event, Name: %1").arg(aEventName),
                    [&] { aHandle->events->Drop(toStd(ZrIBPPUtils::EncodeString(m_codec, aEventName))); });
}

void ZrSqlDatabaseThread::eventList(ZrSqlEventsImpl *aObject, EventsHandle aHandle, QStringList *aList)
{
    Q_UNUSED(aObject)
    if (m_muted || !hasEvents(aHandle))
        return;
    logEventFailure("ZrSqlDatabaseThread::eventList", QStringLiteral("Failed to list events"), [&] {
        std::vector<std::string> names;
        aHandle->events->List(names);
        for (const std::string &name : names) {
            QString decoded;
            // Reverses the encoding done in eventAdd. The names are appended, so what the caller's
            // list already holds stays.
            ZrIBPPUtils::DecodeString(m_codec, name, decoded);
            aList->append(decoded);
        }
    });
}

void ZrSqlDatabaseThread::eventClear(ZrSqlEventsImpl *aObject, EventsHandle aHandle)
{
    Q_UNUSED(aObject)
    if (m_muted || !hasEvents(aHandle))
        return;
    logEventFailure("ZrSqlDatabaseThread::eventClear", QStringLiteral("Failed to clear events"),
                    [&] { aHandle->events->Clear(); });
}

void ZrSqlDatabaseThread::eventDispatch(ZrSqlEventsImpl *aObject, EventsHandle aHandle)
{
    Q_UNUSED(aObject)
    if (m_muted || !hasEvents(aHandle))
        return;
    try {
        // The registered receivers are called from within this call, on the worker thread.
        aHandle->events->Dispatch();
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlDatabaseThread::eventDispatch", "Dispatch failed, Error: %1",
               failureText(e));
    } catch (...) {
        // Covers whatever else a receiver may throw, since no exception may leave a slot into the
        // event loop.
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlDatabaseThread::eventDispatch", "Dispatch failed, Error: unknown");
    }
}
