#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <QHash>
#include <QPersistentModelIndex>

#include <utility>
#include <vector>

namespace ZrModernGrids {

// Remembers every value answered by data until the source announces a change of the cell or a
// reset. Entries follow their rows when rows move; invalid values are cached too.
class ZRCONTROLS_EXPORT CachedDataModelDecorator : public IdentityProxyModel
{
    Q_OBJECT

public:
    explicit CachedDataModelDecorator(QObject *parent = nullptr);
    ~CachedDataModelDecorator() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void setSourceModel(QAbstractItemModel *sourceModel) override;

protected:
    QVariant cachedData(const QModelIndex &index, int role) const;

private slots:
    void clearCache();
    void clearCacheRange(const QModelIndex &topLeft, const QModelIndex &bottomRight);

private:
    struct Value
    {
        // The cell's internal id when last seen at the top level in the current structure: an
        // index with that row, column and id is this cell, so finding it needs no parent.
        quintptr id;
        unsigned structure;
        QVariant value;
    };
    // Where a row's values lie in its level's blocks.
    struct Row
    {
        int offset = 0;
        int count = 0;
        int capacity = 0;
    };
    // The values under one parent: each row a run of keys (column and role) and a run of values
    // at the same place in two blocks. Inserting or removing rows shifts the small vector of
    // rows instead of re-keying every cell below, and a level is freed in a few allocations.
    struct Level
    {
        std::vector<Row> rows;
        std::vector<quint64> keys;
        std::vector<Value> values;
        size_t unused = 0;
        // Where in its row the search for the next key starts: right after the last one found.
        int next = 0;

        Value *find(int row, quint64 key);
        void add(int row, quint64 key, Value value);
        void drop(int row, int column);
        void removeRows(int first, int last);
    };
    // A cached cell held by a persistent index while the proxy moves cells in ways the levels
    // do not follow (layout changes, row moves, column changes).
    using MovingCell = std::pair<QPersistentModelIndex, std::vector<std::pair<int, QVariant>>>;

    Level *levelUnder(const QModelIndex &parent, bool create) const;
    void insertRows(const QModelIndex &parent, int first, int last);
    void removeRows(const QModelIndex &parent, int first, int last);
    void dropRemovedParents();
    void holdCells();
    void placeHeldCells();

    mutable Level m_topLevel;
    // Levels under other parents, keyed by the parent's persistent index, which follows it.
    mutable QHash<QPersistentModelIndex, Level> m_children;
    std::vector<MovingCell> m_moving;
    // Counts the changes of structure; ids seen before the last one prove nothing.
    unsigned m_structure = 0;
    bool m_holding = false;
};

class ZRCONTROLS_EXPORT CachedColumnBasedDataModelDecorator : public CachedDataModelDecorator
{
public:
    explicit CachedColumnBasedDataModelDecorator(int column, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    int m_column;
};

class ZRCONTROLS_EXPORT CachedRoleBasedDataModelDecorator : public CachedDataModelDecorator
{
public:
    explicit CachedRoleBasedDataModelDecorator(int role, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    int m_role;
};

class ZRCONTROLS_EXPORT CachedColumnAndRoleBasedDataModelDecorator : public CachedDataModelDecorator
{
public:
    CachedColumnAndRoleBasedDataModelDecorator(int column, int role, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    int m_column;
    int m_role;
};

} // namespace ZrModernGrids
