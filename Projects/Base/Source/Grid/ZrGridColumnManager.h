#pragma once

#include "ZrBaseExport.h"

#include "ZrGridColumn.h"

#include <QHash>
#include <QObject>
#include <QVector>

class ZrSqlStatement;

// The columns of a grid, derived from its prepared SELECT, with one hidden sort number column
// appended; maps visible positions (what a view shows) to column indexes (what the buffer
// stores), an optional multi-mark column behind the last visible one included.
class ZRBASE_EXPORT ZrGridColumnManager : public QObject
{
    Q_OBJECT

public:
    explicit ZrGridColumnManager(QObject *parent = nullptr);

    // False for a null statement; an unchanged SQL text keeps everything as it is.
    bool gatherColumnInfo(ZrSqlStatement *statement);

    // The stored columns, the sort number column included.
    int columns() const { return m_columns.size(); }
    int visibleColumns() const;
    // Null, or a default column for getInfo, outside the columns.
    ZrGridColumn *info(int column);
    ZrGridColumn getInfo(int column) const;
    int translate(int position) const;
    int reversTranslate(int column) const;
    void setVisible(int column, bool visible);

    // Hides the column; the expression also sorts the sort number column.
    void setSortColumn(int column, const QString &sort, bool startingByOne);
    int sortColumn() const { return m_sortColumn; }
    int sortNumberColumn() const { return m_sortNumberColumn; }
    bool isSortStartingByOne() const { return m_sortStartingByOne; }

    void setShowDeletedColumn(int column, const QString &signFalse, const QString &signTrue);
    // Null without a deleted-row column.
    ZrGridColumn *showDeletedColumn();
    QString showDeletedSignTrue() const { return m_deletedSignTrue; }
    QString showDeletedSignFalse() const { return m_deletedSignFalse; }

signals:
    void columnsGathered();
    void multiMarkVisibilityChanged(bool aVisible);
    void columnVisibilityChanged(int aIndex, bool aVisible);
    void beforeVisibilityChanged(int aIndex, bool aVisible);
    void afterVisibilityChanged(int aIndex, bool aVisible);

public slots:
    void registerMultiMarkColumn(bool aRegister);
    void revertVisibilities();

private:
    // The table alias with which the SELECT qualifies the field; empty when unqualified.
    QString gatherAlias(const QString &field, const QString &select) const;
    void rebuildVisibleMap();

    QVector<ZrGridColumn> m_columns;
    QHash<int, int> m_visibleMap;
    QString m_sql;
    int m_multiMarkColumn = -1;
    int m_sortNumberColumn = -1;
    int m_sortColumn = -1;
    bool m_sortStartingByOne = true;
    int m_deletedColumn = -1;
    QString m_deletedSignTrue = QStringLiteral("t");
    QString m_deletedSignFalse = QStringLiteral("f");
};
