/*
 * Lets a connection's owner use a database while the client calls run on a worker thread. The
 * constructor starts the worker, has it make the handle and connects one signal to each request
 * slot; the methods then emit those signals with the stored handle. Waiting requests pass pointers
 * to the caller's locals and block until the worker has filled them in, while open() and close()
 * are queued and answered by notifications. The worker puts a failure text into the caller's
 * exception object, which is raised after the emit. stopWorker() ends the worker, or leaves it to
 * a queued clean-up that shares the Reaper state.
 */
#include "ZrSqlDatabaseImpl.h"

#include "ZrLogger.h"
#include "ZrSqlDatabaseThread.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatementImpl.h"
#include "ZrSqlTransactionImpl.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <atomic>
#include <limits>
#include <stdexcept>

namespace {

const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

// How long the owner waits for the worker to end after cancelling and queueing the shutdown.
constexpr unsigned long ShutdownWaitMs = 10000;

} // namespace

// Shared between the owner and the queued clean-up of a worker that was left to end alone.
struct ZrSqlDatabaseImpl::Reaper
{
    // Who comes second deletes an abandoned worker: the end of the thread or the giving up.
    enum State { Running, Finished, Abandoned };
    // Both sides write with exchange(), so one of them sees the other's mark: a stopWorker() that
    // finds Finished deletes the worker itself, and a queued clean-up that finds Abandoned does
    // so.
    std::atomic<int> state{Running};
};

ZrSqlDatabaseImpl::ZrSqlDatabaseImpl(const QString &server, const QString &database, const QString &user,
                                     const QString &password, const QString &characterSet, const QString &role,
                                     const QString &createParams, const QString &libPath, bool openNow)
    : m_reaper(std::make_shared<Reaper>())
{
    zrRegisterSqlMetaTypes();
    m_thread = new ZrSqlDatabaseThread(characterSet);
    // A QThread object belongs to the thread that created it. Without the move the slots would run
    // there, and a blocking-queued emit from that thread would deadlock.
    m_thread->moveToThread(m_thread);
    // A worker left running by stopWorker deletes itself through the application object once it ends.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        std::shared_ptr<Reaper> reaper = m_reaper;
        ZrSqlDatabaseThread *thread = m_thread;
        // The application object is the context, so the lambda runs in its thread and not in the
        // worker that is to be deleted. It captures no this, because the connection object may be
        // gone by then.
        connect(m_thread, &QThread::finished, application, [reaper, thread] {
            if (reaper->state.exchange(Reaper::Finished) == Reaper::Abandoned) {
                // finished() is emitted shortly before the thread has really ended, so the delete
                // has to wait for the end.
                thread->wait();
                delete thread;
            }
        }, Qt::QueuedConnection);
    }
    m_thread->start(QThread::InheritPriority);

    using CreateHandle8 = void (ZrSqlDatabaseImpl::*)(ZrSqlDatabaseImpl *, QString, QString, QString, QString,
                                                      QString, QString, QString);
    using CreateHandle9 = void (ZrSqlDatabaseImpl::*)(ZrSqlDatabaseImpl *, QString, QString, QString, QString,
                                                      QString, QString, QString, QString);
    using CreateDatabase8 = void (ZrSqlDatabaseThread::*)(ZrSqlDatabaseImpl *, QString, QString, QString, QString,
                                                          QString, QString, QString);
    using CreateDatabase9 = void (ZrSqlDatabaseThread::*)(ZrSqlDatabaseImpl *, QString, QString, QString, QString,
                                                          QString, QString, QString, QString);
    // An empty path takes the overload that leaves the client library search paths alone.
    if (libPath.isEmpty()) {
        connect(this, CreateHandle8(&ZrSqlDatabaseImpl::createHandle), m_thread,
                CreateDatabase8(&ZrSqlDatabaseThread::createDatabase), Qt::BlockingQueuedConnection);
        emit createHandle(this, server, database, user, password, characterSet, role, createParams);
    } else {
        connect(this, CreateHandle9(&ZrSqlDatabaseImpl::createHandle), m_thread,
                CreateDatabase9(&ZrSqlDatabaseThread::createDatabase), Qt::BlockingQueuedConnection);
        emit createHandle(this, server, database, user, password, characterSet, role, createParams, libPath);
    }

    connect(this, &ZrSqlDatabaseImpl::destroyHandle, m_thread, &ZrSqlDatabaseThread::destroyDatabase,
            Qt::BlockingQueuedConnection);
    connect(this, &ZrSqlDatabaseImpl::databaseOpenWaiting, m_thread, &ZrSqlDatabaseThread::databaseOpen,
            Qt::BlockingQueuedConnection);
    connect(this, &ZrSqlDatabaseImpl::databaseOpen, m_thread, &ZrSqlDatabaseThread::databaseOpen,
            Qt::QueuedConnection);
    // Calls noteQueuedRequest() in the emitting thread as part of the emit, while the request
    // itself may still sit in the worker's queue.
    connect(this, &ZrSqlDatabaseImpl::databaseOpen, m_thread, [thread = m_thread] { thread->noteQueuedRequest(); },
            Qt::DirectConnection);
    connect(this, &ZrSqlDatabaseImpl::databaseCloseWaiting, m_thread, &ZrSqlDatabaseThread::databaseClose,
            Qt::BlockingQueuedConnection);
    connect(this, &ZrSqlDatabaseImpl::databaseClose, m_thread, &ZrSqlDatabaseThread::databaseClose,
            Qt::QueuedConnection);
    connect(this, &ZrSqlDatabaseImpl::databaseClose, m_thread, [thread = m_thread] { thread->noteQueuedRequest(); },
            Qt::DirectConnection);
    connect(this, &ZrSqlDatabaseImpl::databaseIsOpen, m_thread, &ZrSqlDatabaseThread::databaseIsOpen,
            Qt::BlockingQueuedConnection);
    connect(this, &ZrSqlDatabaseImpl::databaseInfo, m_thread, &ZrSqlDatabaseThread::databaseInfo,
            Qt::BlockingQueuedConnection);
    connect(this, &ZrSqlDatabaseImpl::databaseInfoEx, m_thread, &ZrSqlDatabaseThread::databaseInfoEx,
            Qt::BlockingQueuedConnection);
    connect(this, &ZrSqlDatabaseImpl::databaseConnectedUsers, m_thread, &ZrSqlDatabaseThread::databaseConnectedUsers,
            Qt::BlockingQueuedConnection);
    // An error from createDatabase is not lost although this comes later: the worker posted it,
    // and it is delivered when this thread next processes events.
    connect(this, &ZrSqlDatabaseImpl::error, this, &ZrSqlDatabaseImpl::setLastError);

    if (openNow) {
        try {
            openWaiting();
        } catch (...) {
            // The destructor does not run for a constructor that throws.
            stopWorker();
            throw;
        }
    }
}

ZrSqlDatabaseImpl::~ZrSqlDatabaseImpl()
{
    stopWorker();
}

void ZrSqlDatabaseImpl::stopWorker()
{
    if (!m_thread)
        return;
    ZrSqlDatabaseThread *thread = m_thread;
    // Cleared first, so that a further call returns at once and workerThread() gives null.
    m_thread = nullptr;
    // Requesters may be destroyed before the worker ends: nothing further is sent to them.
    thread->muteRequesters();
    // The one call into the client layer from outside the worker: a long query would otherwise
    // hold the shutdown behind it.
    thread->cancelRunningOperation();
    // The shutdown is posted behind the requests already queued, so the wait below also covers
    // those.
    thread->requestShutdown();
    if (thread->wait(ShutdownWaitMs)) {
        delete thread;
        return;
    }
    // Terminating would leave the client library's locks held, and destroying a running
    // QThread aborts: the worker is left to end and is deleted once it has.
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlDatabaseImpl::stopWorker",
           "The database worker did not end within %1 ms; it is left to end on its own", qulonglong(ShutdownWaitMs));
    // Running here means that the clean-up has not come yet; it will find Abandoned and delete the
    // worker.
    if (QCoreApplication::instance() && m_reaper->state.exchange(Reaper::Abandoned) == Reaper::Finished) {
        // It ended just after the wait gave up, and the end was already seen.
        thread->wait();
        delete thread;
    }
}

void ZrSqlDatabaseImpl::open()
{
    // The worker may run this after the caller's frame is gone, so no exception pointer goes
    // along. Failure arrives as the error signal, success as opened.
    emit databaseOpen(this, m_handle, nullptr);
}

void ZrSqlDatabaseImpl::close()
{
    emit databaseClose(this, m_handle, nullptr);
}

void ZrSqlDatabaseImpl::openWaiting()
{
    ZrSqlException exception;
    emit databaseOpenWaiting(this, m_handle, &exception);
    // An exception cannot cross from the worker's thread, so the worker stores its text and the
    // caller raises it here.
    exception.raise();
    // The worker posted its notification while the emit blocked. Processing events lets opened go
    // out before the return; user input stays queued so that it cannot re-enter the caller.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ZrSqlDatabaseImpl::closeWaiting()
{
    ZrSqlException exception;
    emit databaseCloseWaiting(this, m_handle, &exception);
    exception.raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ZrSqlDatabaseImpl::isOpen()
{
    // Stays false if the worker rejects the handle; that failure goes to the error signal and is
    // not thrown.
    bool result = false;
    emit databaseIsOpen(this, m_handle, &result);
    return result;
}

// For the text items. The worker refuses the numeric ones, Ods to SpaceReserve, and this then
// throws.
QString ZrSqlDatabaseImpl::info(DatabaseInfo item)
{
    ZrSqlException exception;
    QString result;
    emit databaseInfo(this, m_handle, item, &result, &exception);
    exception.raise();
    return result;
}

// For the numeric items; ForceWrites and SpaceReserve come back as 0 or 1. Items below Ods make it
// throw.
int ZrSqlDatabaseImpl::infoEx(DatabaseInfo item)
{
    ZrSqlException exception;
    int result = 0;
    emit databaseInfoEx(this, m_handle, item, result, &exception);
    exception.raise();
    return result;
}

QStringList ZrSqlDatabaseImpl::connectedUsers()
{
    ZrSqlException exception;
    QStringList result;
    emit databaseConnectedUsers(this, m_handle, &result, &exception);
    exception.raise();
    return result;
}

bool ZrSqlDatabaseImpl::isValidIdentifier(const QString &name)
{
    static const QRegularExpression regular(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    // A doubled inner quote counts as one of the 63 characters, so "A""B" has three. A bare pair
    // of quotes fails, as at least one character is needed.
    static const QRegularExpression quoted(QStringLiteral("^\"(?:[^\"]|\"\"){1,63}\"$"));
    return regular.match(name).hasMatch() || quoted.match(name).hasMatch();
}

int ZrSqlDatabaseImpl::genId(const QString &generator, int increment)
{
    // The name goes into the SQL text: only an identifier may pass.
    if (!isValidIdentifier(generator))
        throw ZrSqlException(QStringLiteral("ZrSqlDatabase::genId() was given an invalid generator name"));
    // Declared before the statement that points to it, so it is destroyed after that statement.
    ZrSqlTransactionImpl transaction(nullptr, this, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    // The two-argument arg() fills both places in one pass, so a "%2" inside a quoted name is not
    // replaced. rdb$database has one row, which gives one value.
    const QString sql =
        QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(generator, QString::number(increment));
    ZrSqlStatementImpl statement(nullptr, this, &transaction, sql);
    statement.executeWaiting();
    ZrSqlRow row;
    statement.fetchRow(row);
    if (row.isEmpty()) {
        transaction.rollBackWaiting();
        throw std::runtime_error("ZrSqlDatabase::genId() was not able to generate a new id");
    }
    // Read as 64 bits so that an excess is noticed and not cut off: 2147483647 passes the test,
    // 2147483648 does not.
    const qint64 value = row[0].asInt64(0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        // Firebird generators stand outside transaction control: the rollback ends the
        // transaction, but the generator keeps its new value.
        transaction.rollBackWaiting();
        throw ZrSqlException(QStringLiteral("ZrSqlDatabase::genId() value %1 of generator %2 does not fit 32 bits")
                                 .arg(value)
                                 .arg(generator));
    }
    transaction.commitWaiting();
    return int(value);
}

// The worker calls this by name through notify(), so opened is emitted in this object's own
// thread.
void ZrSqlDatabaseImpl::databaseOpened()
{
    emit opened();
}

void ZrSqlDatabaseImpl::databaseClosed()
{
    emit closed();
}

// Keeps the text of the latest error signal; a later success does not clear it.
void ZrSqlDatabaseImpl::setLastError(QString aError)
{
    m_lastError = aError;
}
