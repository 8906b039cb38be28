#pragma once

#include "ZrBaseExport.h"

#include "ZrBaseUtils.h"
#include "ZrSqlEvents.h"

#include <QList>
#include <QString>
#include <QStringList>

class ZrSqlDatabase;

// Hands out the recent-data changes of the logged-in user one at a time: raised events queue
// (one entry per name) while the program is still refreshing. GUI thread only.
class ZRBASE_EXPORT ZrRecentDataManager : public ZrSqlEvents
{
    Q_OBJECT

public:
    explicit ZrRecentDataManager(ZrSqlDatabase &database);
    ~ZrRecentDataManager() override;

    // False when the group is already subscribed or there is no session.
    bool registerEvent(ZrRecentDataGroup group);
    QList<int> registeredEvents();

signals:
    void pendingEventsChanged();
    void refreshEvent(int aGroup);

public slots:
    void setRefreshingFinished();
    void setRefreshing();

protected:
    void setupConnects() override;

private slots:
    void handleDatabaseEvents();
    void addPendingEvent(const QString &aEventname, int aCount);

private:
    void handleNextEvent();

    QStringList m_pendingEvents;
    bool m_refreshing = false;
};
