#pragma once

// Listener of Firebird events on one threaded connection: emits eventRaised(name, count) on its
// own thread for every registered name the database posted. Bind listeners on the thread that
// loaded the library (the GUI thread), which runs the shared dispatch timer.

#include "ZrSqlDatabaseExport.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ZrSqlDatabase;
class ZrSqlEventsImpl;

class ZRSQLDATABASE_EXPORT ZrSqlEvents : public QObject
{
    Q_OBJECT

public:
    // Bound to the connection at once.
    ZrSqlEvents(ZrSqlDatabase &aDatabase, QObject *aParent);
    // Unbound: every operation does nothing until init.
    explicit ZrSqlEvents(QObject *aParent);
    ~ZrSqlEvents() override;

signals:
    void eventRaised(QString aEventName, int aCount);

public slots:
    void init(ZrSqlDatabase &aDatabase);
    void add(QString aEventName);
    void drop(QString aEventName);
    // Appends the registered names without clearing aList.
    void list(QStringList &aList);
    void clear();
    void dispatch();

protected:
    // Where subclasses connect their own slots; subclasses call it from their constructor.
    virtual void setupConnects();

private:
    ZrSqlEventsImpl *m_impl;
};
