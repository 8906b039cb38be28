#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrDatabaseConnectionSettings.h"

#include <QObject>

class QTimer;

// Watches how many other attachments a database has, polling every 2000 ms through a fresh
// connection of its own, and signals each change of that number. Internal to the library;
// exported for its tests only.
//
// The number is meaningful only when the settings name SYSDBA, the database's owner or a user
// with the RDB$ADMIN role: to any other user the server lists only that user's own
// attachments, so other users' work would go unseen.
//
// A failure of the immediate poll of start() reaches its caller as ZrSqlException; a failed
// poll of the timer is logged, reports nothing and is retried on the next tick.
class ZRSQLDATABASESCRIPT_EXPORT ZrObservedActiveDatabaseUsers : public QObject
{
    Q_OBJECT

public:
    explicit ZrObservedActiveDatabaseUsers(const ZrDatabaseConnectionSettings &settings,
                                           QObject *parent = nullptr);
    ~ZrObservedActiveDatabaseUsers() override;

    // Polls at once and then on the timer; nothing when already started.
    void start();
    void stop();

signals:
    void amountUsersChanged(int aAmount);

private slots:
    // The timer's poll; catches what poll() throws.
    void updateActiveUsers();

private:
    void poll();

    ZrDatabaseConnectionSettings m_settings;
    QTimer *m_timer;
    int m_lastAmount = -1;
    bool m_polling = false;
};
