#include "ZrSqlEventsImpl.h"

#include "ZrSqlDatabaseImpl.h"
#include "ZrSqlDatabaseThread.h"
#include "ZrSqlEventReceiver.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QTimer>

namespace {

// One dispatch timer for the whole process. Made when the library is loaded, so it belongs to
// the loading thread; it runs until the process ends and is never deleted.
QTimer *createDispatchTimer()
{
    auto *timer = new QTimer;
    timer->setInterval(200);
    return timer;
}

QTimer *const s_dispatchTimer = createDispatchTimer();

} // namespace

ZrSqlEventsImpl::ZrSqlEventsImpl(ZrSqlDatabaseImpl &aDatabase, QObject *aParent)
    : ZrSqlEventsImpl(aParent)
{
    init(aDatabase);
}

ZrSqlEventsImpl::ZrSqlEventsImpl(QObject *aParent)
    : QObject(aParent), m_receiver(new ZrSqlEventReceiver(this))
{
}

ZrSqlEventsImpl::~ZrSqlEventsImpl()
{
    if (usable())
        emit destroyEvents(m_handle);
    m_handle = nullptr;
    delete m_receiver;
}

bool ZrSqlEventsImpl::usable() const
{
    return m_handle && m_database;
}

void ZrSqlEventsImpl::init(ZrSqlDatabaseImpl &aDatabase)
{
    // Binding again moves the listener over: the old event object goes first.
    if (usable())
        emit destroyEvents(m_handle);
    m_handle = nullptr;
    if (m_database)
        disconnect(this, nullptr, m_database->workerThread(), nullptr);
    m_database = &aDatabase;
    ZrSqlDatabaseThread *worker = aDatabase.workerThread();
    const auto blocking = Qt::BlockingQueuedConnection;
    const auto queued = Qt::QueuedConnection;
    connect(this, &ZrSqlEventsImpl::createEvents, worker, &ZrSqlDatabaseThread::createEvents, blocking);
    connect(this, &ZrSqlEventsImpl::destroyEvents, worker, &ZrSqlDatabaseThread::destroyEvents, blocking);
    connect(this, &ZrSqlEventsImpl::eventAdd, worker, &ZrSqlDatabaseThread::eventAdd, queued);
    connect(this, &ZrSqlEventsImpl::eventDrop, worker, &ZrSqlDatabaseThread::eventDrop, queued);
    connect(this, &ZrSqlEventsImpl::eventList, worker, &ZrSqlDatabaseThread::eventList, blocking);
    connect(this, &ZrSqlEventsImpl::eventClear, worker, &ZrSqlDatabaseThread::eventClear, queued);
    connect(this, &ZrSqlEventsImpl::eventDispatch, worker, &ZrSqlDatabaseThread::eventDispatch, queued);

    emit createEvents(this, aDatabase.handle());

    connect(s_dispatchTimer, &QTimer::timeout, this, &ZrSqlEventsImpl::dispatch, Qt::UniqueConnection);
    // Started on the timer's own thread, which is the only one allowed to start it. A timer
    // that reports itself active but is unknown to the thread's event dispatcher lost its
    // registration with an application object that is gone; it is started again.
    QMetaObject::invokeMethod(s_dispatchTimer, [] {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        if (!s_dispatchTimer->isActive()
            || (dispatcher && dispatcher->registeredTimers(s_dispatchTimer).isEmpty()))
            s_dispatchTimer->start();
    });
}

IBPP::EventInterface *ZrSqlEventsImpl::eventReceiver() const
{
    return m_receiver;
}

void ZrSqlEventsImpl::add(QString aEventName)
{
    if (usable())
        emit eventAdd(this, m_handle, aEventName);
}

void ZrSqlEventsImpl::drop(const QString &aEventName)
{
    if (usable())
        emit eventDrop(this, m_handle, aEventName);
}

void ZrSqlEventsImpl::list(QStringList *aList)
{
    if (usable() && aList)
        emit eventList(this, m_handle, aList);
}

void ZrSqlEventsImpl::clear()
{
    if (usable())
        emit eventClear(this, m_handle);
}

void ZrSqlEventsImpl::dispatch()
{
    if (usable())
        emit eventDispatch(this, m_handle);
}
