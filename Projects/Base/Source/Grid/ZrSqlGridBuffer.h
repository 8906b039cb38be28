#pragma once

#include "ZrBaseExport.h"

#include "ZrGridBuffer.h"
#include "ZrSqlVariantList.h"

#include <QSet>

#include <functional>
#include <memory>

class QTimer;
class ZrSqlStatement;
class ZrSqlStatementAsync;

// A grid buffer filled from SQL: the fetch statement streams the record ids (one unfetched item
// each), the data statement reads one row's values when the row is validated (the id is its
// last parameter). Optional statements read a tree item's children, their count and an item's
// ancestors. The read transaction is committed 2.5 s after the fetch has ended. The statements
// are not owned; a destroyed one reads null. Made only by Create, shared, deleted later.
class ZRBASE_EXPORT ZrSqlGridBuffer : public ZrGridBuffer
{
    Q_OBJECT

public:
    static std::shared_ptr<ZrSqlGridBuffer> Create();
    ~ZrSqlGridBuffer() override;

    void setStatements(ZrSqlStatementAsync &data, ZrSqlStatementAsync &fetch, ZrSqlStatementAsync *child,
                       ZrSqlStatementAsync *childCount, ZrSqlStatement *parent);
    ZrSqlStatementAsync *getDataStatement() const { return m_data; }
    ZrSqlStatementAsync *getFetchStatement() const { return m_fetch; }
    ZrSqlStatementAsync *getChildStatement() const { return m_child; }
    ZrSqlStatementAsync *getChildCountStatement() const { return m_childCount; }
    ZrSqlStatement *getParentStatement() const { return m_parent; }
    bool isFetchFinished() const { return m_fetchFinished; }

    // Ids the function rejects never become items.
    void setEntryAcceptFunc(const std::function<bool(int)> &accept) { m_accept = accept; }
    void setEntryBlackList(const QSet<int> &ids);

    void clear() override;

signals:
    void statementsChanged();
    void fetchStarted();
    void fetchFinished();
    void rowFetched(ZrSqlRow aRow);

public slots:
    // Loads, validates and expands the ancestors of the item, top down; errors end it quietly.
    void loadParentItems(ZrGridItem *aChildItem);
    // A buffer that holds at least the new maximum, or that the old one cut short, is cleared and
    // its id query run again.
    void setRowLimit(ZrGridBuffer::RowLimit aValue) override;
    void handleFetchResult(ZrSqlRow aRow);
    void updateColumnCount();
    void onDestroyed(QObject *object);

protected slots:
    virtual void onFetchFinished();
    virtual void onTimeoutFinishTransaction();
    virtual void onFetchStatementExecuted();
    virtual void onFetchStarted();

protected:
    ZrSqlGridBuffer();

private:
    void validate(int row, ZrGridItem *parent) override;
    void init();
    void fetchChilds(ZrGridItem *item);
    bool accepts(int id) const { return !m_accept || m_accept(id); }
    void disconnectStatements();

    ZrSqlStatementAsync *m_data = nullptr;
    ZrSqlStatementAsync *m_fetch = nullptr;
    ZrSqlStatementAsync *m_child = nullptr;
    ZrSqlStatementAsync *m_childCount = nullptr;
    ZrSqlStatement *m_parent = nullptr;
    QTimer *m_transactionTimer = nullptr;
    bool m_fetchFinished = false;
    std::function<bool(int)> m_accept;
};
