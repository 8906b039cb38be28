/*
 * Answers both fetch-more calls of the item view from two callables instead of the source model.
 * The parent index reaches them unmapped, as an index of this proxy. An empty callable throws
 * std::bad_function_call when asked.
 */
#include "ZrModernGridsFetchmoreModelDecorator.h"

using namespace ZrModernGrids;

FetchmoreModelDecorator::FetchmoreModelDecorator(std::function<bool(const QModelIndex &)> canFetchMore,
                                                 std::function<void(const QModelIndex &)> fetchMore, QObject *parent)
    : IdentityProxyModel(parent), m_canFetchMore(std::move(canFetchMore)), m_fetchMore(std::move(fetchMore))
{
    setObjectName(readableTypeName(typeid(FetchmoreModelDecorator)));
}

FetchmoreModelDecorator::~FetchmoreModelDecorator() = default;

bool FetchmoreModelDecorator::canFetchMore(const QModelIndex &parent) const
{
    return m_canFetchMore(parent);
}

void FetchmoreModelDecorator::fetchMore(const QModelIndex &parent)
{
    m_fetchMore(parent);
}
