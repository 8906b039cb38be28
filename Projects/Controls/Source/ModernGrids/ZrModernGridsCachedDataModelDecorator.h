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
    // Keyed by the persistent index's identity, which stays put when rows move, are re-sorted
    // or removed (an ordering by position would not).
    using Roles = std::vector<std::pair<int, QVariant>>;
    mutable QHash<QPersistentModelIndex, Roles> m_cache;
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
