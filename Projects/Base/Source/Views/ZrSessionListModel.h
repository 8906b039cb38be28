#pragma once

#include "ZrBaseExport.h"

#include "ZrAbstractTableModel.h"
#include "ZrSessionListItem.h"
#include "ZrSqlVariantList.h"

#include <QList>
#include <QVector>

class ZrSessionTimer;
class ZrSqlDatabase;
class ZrSqlEvents;
class ZrSqlStatementAsync;
class ZrSqlTransaction;

// The rows of sys_logins, each pinged through a database event when it arrives: green when its
// program answers, red when it has not answered within 5 seconds.
class ZRBASE_EXPORT ZrSessionListModel : public ZrAbstractTableModel
{
    Q_OBJECT

public:
    explicit ZrSessionListModel(ZrSqlDatabase &database);
    ~ZrSessionListModel() override;

    void refresh();
    const QList<ZrSessionListItem> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    using ZrAbstractTableModel::data;
    QVariant data(const QModelIndex &index, int role) override;

signals:
    void fetchStarted();
    void fetchFinished();
    void statusUpdateFinished();

private slots:
    void appendRow(ZrSqlRow row);
    void handlePongRespond(QString aEventName, int aCount);
    void markSessionTimedOut(int aIdSession);
    void finishFetch();
    void checkLastTimer();

private:
    void deleteTimers();

    ZrSqlDatabase &m_database;
    ZrSqlTransaction *m_transaction;
    ZrSqlStatementAsync *m_statement;
    ZrSqlEvents *m_listener;
    QList<ZrSessionListItem> m_rows;
    QVector<ZrSessionTimer *> m_timers;
    // A fetch runs; rows of a fetch that a refresh made stale are dropped, and the refresh's own
    // fetch starts when it has ended.
    bool m_fetching = false;
    bool m_stale = false;
};
