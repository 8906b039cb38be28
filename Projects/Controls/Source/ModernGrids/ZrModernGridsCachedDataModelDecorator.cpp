#include "ZrModernGridsCachedDataModelDecorator.h"

using namespace ZrModernGrids;

CachedDataModelDecorator::CachedDataModelDecorator(QObject *parent)
    : IdentityProxyModel(parent)
{
    setObjectName(readableTypeName(typeid(CachedDataModelDecorator)));
}

CachedDataModelDecorator::~CachedDataModelDecorator() = default;

QVariant CachedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    return cachedData(index, role);
}

QVariant CachedDataModelDecorator::cachedData(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    Roles &roles = m_cache[QPersistentModelIndex(index)];
    for (const auto &entry : roles) {
        if (entry.first == role)
            return entry.second;
    }
    roles.emplace_back(role, QAbstractProxyModel::data(index, role));
    return roles.back().second;
}

void CachedDataModelDecorator::setSourceModel(QAbstractItemModel *source)
{
    if (QAbstractItemModel *previous = sourceModel()) {
        disconnect(previous, SIGNAL(dataChanged(QModelIndex, QModelIndex)), this,
                   SLOT(clearCacheRange(QModelIndex, QModelIndex)));
        disconnect(previous, SIGNAL(modelReset()), this, SLOT(clearCache()));
    }
    QIdentityProxyModel::setSourceModel(source);
    if (source) {
        connect(source, SIGNAL(dataChanged(QModelIndex, QModelIndex)), this,
                SLOT(clearCacheRange(QModelIndex, QModelIndex)));
        connect(source, SIGNAL(modelReset()), this, SLOT(clearCache()));
    }
}

void CachedDataModelDecorator::clearCache()
{
    m_cache.clear();
}

void CachedDataModelDecorator::clearCacheRange(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const QModelIndex first = mapFromSource(topLeft);
    if (!first.isValid() || m_cache.isEmpty())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            const QModelIndex cell = first.sibling(row, column);
            if (cell.isValid())
                m_cache.remove(QPersistentModelIndex(cell));
        }
    }
}

CachedColumnBasedDataModelDecorator::CachedColumnBasedDataModelDecorator(int column, QObject *parent)
    : CachedDataModelDecorator(parent), m_column(column)
{
}

QVariant CachedColumnBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    if (index.column() == m_column)
        return cachedData(index, role);
    return QAbstractProxyModel::data(index, role);
}

CachedRoleBasedDataModelDecorator::CachedRoleBasedDataModelDecorator(int role, QObject *parent)
    : CachedDataModelDecorator(parent), m_role(role)
{
}

QVariant CachedRoleBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    if (role == m_role)
        return cachedData(index, role);
    return QAbstractProxyModel::data(index, role);
}

CachedColumnAndRoleBasedDataModelDecorator::CachedColumnAndRoleBasedDataModelDecorator(int column, int role,
                                                                                       QObject *parent)
    : CachedDataModelDecorator(parent), m_column(column), m_role(role)
{
}

QVariant CachedColumnAndRoleBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    if (role == m_role && index.column() == m_column)
        return cachedData(index, role);
    return QAbstractProxyModel::data(index, role);
}
