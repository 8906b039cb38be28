/*
 * Polls the client events object from a timer and turns its callbacks into Qt signals. A tick
 * calls dispatch, the client library calls back ibppEventHandler, and that emits eventRaised
 * through the owner. The private object holds the connection and counts as its user, so the
 * attachment is kept while events are listened for. The events object must go before that count is
 * given up.
 */
#include "ZrNeoSqlEvents.h"

#include "Ibpp.h"
#include "ZrLogger.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlDatabaseConnectionPrivate.h"
#include "ZrSqlException.h"

#include <QTimer>

#include <string>
#include <vector>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

class ZrNeoSqlEventsPrivate : public IBPP::EventInterface
{
public:
    ZrNeoSqlEventsPrivate(ZrNeoSqlEvents *aOwner, const ZrNeoSqlDatabaseConnection &aConnection)
        : owner(aOwner)
        , connection(aConnection)
        , timer(new QTimer)
    {
        // Makes disconnectWaiting keep the attachment until the destructor below removes this
        // user.
        connection.privateConnection().addUser();
    }

    ~ZrNeoSqlEventsPrivate() override
    {
        // Deleted through the event loop, since the object may be destroyed while its own timer's
        // signal is being delivered.
        timer->deleteLater();
        connection.privateConnection().removeUser();
    }

    void ibppEventHandler(IBPP::Events, const std::string &name, int count) override
    {
        owner->fireEventRaised(QString::fromLatin1(name.data(), int(name.size())), count);
    }

    ZrNeoSqlEvents *owner;
    ZrNeoSqlDatabaseConnection connection;
    IBPP::Events events;
    QTimer *timer;
};

ZrNeoSqlEvents::ZrNeoSqlEvents(const ZrNeoSqlDatabaseConnection &connection, QObject *parent)
    : QObject(parent)
    , d(std::make_shared<ZrNeoSqlEventsPrivate>(this, connection))
{
    init();
}

ZrNeoSqlEvents::ZrNeoSqlEvents(const ZrNeoSqlDatabaseConnectionSettings &settings, QObject *parent)
    : ZrNeoSqlEvents(ZrNeoSqlDatabaseConnection(settings), parent)
{
}

ZrNeoSqlEvents::ZrNeoSqlEvents(ZrNeoSqlDatabase database, QObject *parent)
    : ZrNeoSqlEvents(ZrNeoSqlDatabaseConnectionSettings(database), parent)
{
}

ZrNeoSqlEvents::~ZrNeoSqlEvents()
{
    // The client events object goes before the connection it listens on.
    d->events.clear();
    // The private destructor removes the user before its members are destroyed; with events
    // already cleared, nothing listens by then.
    d.reset();
}

void ZrNeoSqlEvents::init()
{
    d->events.clear();
    try {
        // An events object on a connection that is not connected could never listen.
        d->connection.connectWaiting(true);
        const IBPP::Database &database = d->connection.privateConnection().connection.database;
        if (database && database->Connected())
            d->events = IBPP::EventsFactory(database);
    } catch (const std::exception &e) {
        // A failed connection does not escape the constructor; callers learn of it from isActive.
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrNeoSqlEvents::init", QStringLiteral("Failed to create events, Error: %1"),
               QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrNeoSqlEvents::init",
               QStringLiteral("Failed to create events, Error: unknown"));
    }
    // The timer starts even when no events object was made; dispatch then returns at once.
    connect(d->timer, &QTimer::timeout, this, &ZrNeoSqlEvents::dispatch);
    if (!d->timer->isActive())
        d->timer->start(200);
}

bool ZrNeoSqlEvents::isActive() const
{
    return bool(d->events);
}

IBPP::Events &ZrNeoSqlEvents::getHandle() const
{
    if (!d->events)
        throw ZrSqlException(QStringLiteral("Events are not active, the database is not connected"));
    return d->events;
}

void ZrNeoSqlEvents::add(const QString &eventName)
{
    // The client gets a plain pointer to the private object as its callback, so that object must
    // outlive the registration. The destructor ensures this by clearing events first.
    getHandle()->Add(eventName.toLatin1().toStdString(), d.get());
}

void ZrNeoSqlEvents::drop(const QString &eventName)
{
    getHandle()->Drop(eventName.toLatin1().toStdString());
}

void ZrNeoSqlEvents::list(QStringList &eventNames)
{
    std::vector<std::string> names;
    getHandle()->List(names);
    for (const std::string &name : names)
        eventNames << QString::fromLatin1(name.data(), int(name.size()));
}

void ZrNeoSqlEvents::clear()
{
    getHandle()->Clear();
}

void ZrNeoSqlEvents::dispatch()
{
    if (!d->events)
        return;
    // Qt does not support exceptions leaving a slot called from its event loop, so none may pass.
    try {
        d->events->Dispatch();
    } catch (...) {
        // The next tick dispatches again.
    }
}

void ZrNeoSqlEvents::fireEventRaised(const QString &eventName, int count)
{
    emit eventRaised(eventName, count);
}
