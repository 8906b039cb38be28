/*
 * Declares a proxy that takes lazy loading out of the source's hands: a view first asks
 * canFetchMore, then calls fetchMore, and each goes to the callable given at construction.
 * Everything else is inherited from IdentityProxyModel.
 */
#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <functional>

namespace ZrModernGrids {

// canFetchMore and fetchMore by callables, with the parent index as received.
class ZRCONTROLS_EXPORT FetchmoreModelDecorator : public IdentityProxyModel
{
public:
    FetchmoreModelDecorator(std::function<bool(const QModelIndex &)> canFetchMore,
                            std::function<void(const QModelIndex &)> fetchMore, QObject *parent = nullptr);
    ~FetchmoreModelDecorator() override;

    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    std::function<bool(const QModelIndex &)> m_canFetchMore;
    std::function<void(const QModelIndex &)> m_fetchMore;
};

} // namespace ZrModernGrids
