#pragma once

// Requester half of a Firebird event listener: sends the listener's requests to its connection's
// worker thread and re-emits, on its own thread, the postings the worker's dispatch delivers.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlHandles.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ZrSqlDatabaseImpl;
class ZrSqlEventReceiver;

namespace IBPP {
class EventInterface;
}

class ZRSQLDATABASE_EXPORT ZrSqlEventsImpl : public QObject
{
    Q_OBJECT

public:
    // Both create the receiver; the first also binds the listener (init).
    ZrSqlEventsImpl(ZrSqlDatabaseImpl &aDatabase, QObject *aParent);
    explicit ZrSqlEventsImpl(QObject *aParent);
    // Releases the event object on the worker thread (blocking) before it returns.
    ~ZrSqlEventsImpl() override;

    // Wires the requests to the connection's worker, creates the event object there (blocking)
    // and joins the process-wide dispatch timer. Must not run on the worker thread.
    void init(ZrSqlDatabaseImpl &aDatabase);

    void drop(const QString &aEventName);
    // Appends the registered names to *aList without clearing it (blocking).
    void list(QStringList *aList);

    // Worker side: createEvents stores the new handle here while the caller waits.
    EventsHandle eventsHandle() const { return m_handle; }
    void setEventsHandle(EventsHandle aHandle) { m_handle = aHandle; }
    // The callback to hand to the client layer's event object with every added name.
    IBPP::EventInterface *eventReceiver() const;

public slots:
    void add(QString aEventName);
    void clear();
    void dispatch();

signals:
    void eventRaised(QString aEventName, int aCount);
    void createEvents(ZrSqlEventsImpl *object, DatabaseHandle database);
    void destroyEvents(EventsHandle handle);
    void eventAdd(ZrSqlEventsImpl *aObject, EventsHandle aHandle, QString aEventName);
    void eventDrop(ZrSqlEventsImpl *aObject, EventsHandle aHandle, QString aEventName);
    void eventList(ZrSqlEventsImpl *aObject, EventsHandle aHandle, QStringList *aList);
    void eventClear(ZrSqlEventsImpl *aObject, EventsHandle aHandle);
    void eventDispatch(ZrSqlEventsImpl *aObject, EventsHandle aHandle);

private:
    // Whether requests can be sent: bound, and the connection still exists.
    bool usable() const;

    EventsHandle m_handle = nullptr;
    ZrSqlEventReceiver *m_receiver;
    // The connection releases every event object left when it goes; nothing is sent after that.
    QPointer<ZrSqlDatabaseImpl> m_database;
};
