/*
 * Holds the state behind ZrSqlNotifications; as a QObject it can receive event signals and be
 * watched by scopes through QPointer.
 */
#pragma once

#include "ZrSqlNotifications.h"

#include <QHash>
#include <QObject>

class ZrSqlEvents;

class ZrSqlNotificationsPrivate : public QObject
{
    Q_OBJECT
public:
    ZrSqlNotificationsPrivate(ZrSqlNotifications *q, ZrSqlDatabase *database, int sessionId)
        : q(q), database(database), sessionId(sessionId)
    {
    }

    ZrSqlNotifications *q;
    ZrSqlDatabase *database;
    ZrSqlEvents *events = nullptr;
    /* Filled by the callback overloads, keyed by registration id. */
    QHash<int, ZrSqlNotifications::Callback> callbacks;
    int sessionId;

    void dropLocally(int id);

public slots:
    void handleEvent(QString aEvent, int count);
};
