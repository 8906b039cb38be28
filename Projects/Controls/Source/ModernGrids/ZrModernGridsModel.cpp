/*
 * Gives column specs their shared plumbing: a helper that puts a proxy on a source, a spec that
 * hands the source straight back, and one that passes the call to the spec it wraps, whose pointer
 * must not be null.
 */
#include "ZrModernGridsModel.h"

#include <QAbstractProxyModel>

ZrModernGrids::Model::~Model() = default;

QAbstractItemModel *ZrModernGrids::Model::embedded(QAbstractItemModel *source, QAbstractProxyModel *proxy) const
{
    proxy->setSourceModel(source);
    return proxy;
}

QAbstractItemModel *ZrModernGrids::IdentityModelPrivate::model(int, QAbstractItemModel *source) const
{
    return source;
}

std::shared_ptr<ZrModernGrids::Model> ZrModernGrids::IdentityModel()
{
    // Built on the first call, which the language makes thread-safe, and shared afterwards.
    static const std::shared_ptr<Model> neutral = std::make_shared<IdentityModelPrivate>();
    return neutral;
}

ZrModernGrids::ForwardModel::ForwardModel(std::shared_ptr<Model> base)
    : m_base(std::move(base))
{
}

QAbstractItemModel *ZrModernGrids::ForwardModel::model(int column, QAbstractItemModel *source) const
{
    return m_base->model(column, source);
}
