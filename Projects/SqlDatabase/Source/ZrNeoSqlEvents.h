#pragma once

#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrSqlDatabaseExport.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ZrNeoSqlDatabaseConnection;
class ZrNeoSqlEventsPrivate;

namespace IBPP {
class IEvents;
template <class T>
class Ptr;
using Events = Ptr<IEvents>;
} // namespace IBPP

// Firebird events on a connection of the synchronous SQL API. A 200 ms timer in the object's
// thread (which needs an event loop) delivers what has arrived; eventRaised is emitted from
// there. Names travel as Latin-1 text. A connection that is not connected yet is connected
// through the pool; when that fails the object stays inactive: the slots that change or list
// names throw ZrSqlException and dispatching does nothing.
class ZRSQLDATABASE_EXPORT ZrNeoSqlEvents : public QObject
{
    Q_OBJECT

public:
    explicit ZrNeoSqlEvents(const ZrNeoSqlDatabaseConnection &connection, QObject *parent = nullptr);
    explicit ZrNeoSqlEvents(const ZrNeoSqlDatabaseConnectionSettings &settings, QObject *parent = nullptr);
    explicit ZrNeoSqlEvents(ZrNeoSqlDatabase database, QObject *parent = nullptr);
    ~ZrNeoSqlEvents() override;

    // Whether the client events object exists.
    bool isActive() const;

signals:
    void eventRaised(const QString &eventName, int count);

public slots:
    void add(const QString &eventName);
    void drop(const QString &eventName);
    // Appends the registered names.
    void list(QStringList &eventNames);
    void clear();
    void dispatch();

private:
    friend class ZrNeoSqlEventsPrivate;

    void init();
    void fireEventRaised(const QString &eventName, int count);
    // Throws when the object is inactive.
    IBPP::Events &getHandle() const;

    std::shared_ptr<ZrNeoSqlEventsPrivate> d;
};
