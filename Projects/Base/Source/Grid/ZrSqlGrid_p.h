/*
 * Gathers the working state behind a ZrSqlGrid in one QObject, which can therefore filter events
 * and take part in signals and slots. The buffer, the models and the view sit beside two stored
 * statement records, one for ids and one for data, and the async statements and transaction that
 * go with them. Sort choice, pending rows and errors are kept here too, so the methods share them
 * without passing them around.
 */
#pragma once

#include "ZrSqlGrid.h"
#include "ZrSqlGridStatement.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStack>

// The members hold these types through pointers, so declarations are enough here; code that calls
// into them needs their headers.
class QIdentityProxyModel;
class ZrProxyGridModel;
class ZrSqlGridModel;
class ZrSqlGridSortModel;
class ZrSqlStatementAsync;
class ZrSqlTransaction;

// The state of a ZrSqlGrid; the widget forwards to it.
class ZRBASE_EXPORT ZrSqlGridPrivate : public QObject
{
    Q_OBJECT

public:
    explicit ZrSqlGridPrivate(ZrSqlGrid *grid, const std::shared_ptr<ZrSqlGridBuffer> &buffer);
    ~ZrSqlGridPrivate() override;

    // Qt calls this for objects on which the filter was installed; returning true stops the event
    // there.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void pushError(const QString &message);
    void setSelectionMode(ZrSqlGrid::SelectionMode mode);
    QString orderByClause() const;
    QString idQuery() const;
    void markRow(int row);
    void setCurrentSortIndex(int index, Qt::SortOrder order, bool refresh, bool ask);
    // True when the search changed; the caller then loads.
    bool setSearchCondition(const QString &condition, const ZrSqlVariantList &parameters);
    void saveNumbering();
    int multiMarkSection() const;
    void moveMultiMarkColumn(bool front);
    // The position column of sort mode gets its narrow width.
    void sizePositionColumn();
    // Hands out a copy, so a caller's changes do not reach m_pendingRows.
    QList<int> pendingRows() const { return m_pendingRows; }

    // The raw pointers from here to m_sortModel have no initialiser, so the constructor has to set
    // them before they are read.
    ZrSqlGrid *q;
    ZrGridManager *m_gridManager;
    ZrGridColumnManager *m_columnManager;
    ZrTreeView *m_view;
    ZrSqlGridContextMenu *m_contextMenu;
    std::shared_ptr<ZrSqlGridBuffer> m_buffer;
    // Turns null by itself when the proxy is destroyed, so it needs a test before use.
    QPointer<QIdentityProxyModel> m_outerProxy;
    ZrProxyGridModel *m_proxyModel;
    ZrSqlGridModel *m_gridModel;
    ZrSqlGridSortModel *m_sortModel;
    // Null until assigned, like the two statement pointers below.
    ZrSqlTransaction *m_transaction = nullptr;
    ZrSqlStatementAsync *m_idStatement = nullptr;
    ZrSqlStatementAsync *m_dataStatement = nullptr;
    QStack<QString> m_errors;
    ZrSqlGridStatement m_idRecord;
    ZrSqlGridStatement m_dataRecord;
    bool m_dataPrepared = false;
    int m_sortIndex = 0;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    QList<int> m_pendingRows;
    bool m_rowMarked = false;
    bool m_customOrderClause = false;
    QString m_customOrderBy;
    ZrSqlGrid::SelectionMode m_selectionMode = ZrSqlGrid::SingleSelection;

signals:
    void itemSorted(ZrSqlKey aId, int aOldSortId, int aNewSortId);

public slots:
    void markById(ZrSqlKey aId);
    void handleFetchFinished();
    void displayContextMenu(QPoint aPoint);
    void handleAllowSortChange(bool aAllowed);
    void handleEnableSortChange(bool aEnabled);
    void handleBeforeColumnVisibilityChange();
    void handleAfterColumnVisibilityChange();
    void selectRows(QList<int> aRows);
};
