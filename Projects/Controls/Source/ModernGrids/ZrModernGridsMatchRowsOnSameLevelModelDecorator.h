#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <functional>

namespace ZrModernGrids {

// match for one role: the rows from the start's row down to the last row of its level, compared
// by a callable (searched value first, the row's value second); column-0 indexes.
class ZRCONTROLS_EXPORT MatchRowsOnSameLevelModelDecorator : public IdentityProxyModel
{
public:
    MatchRowsOnSameLevelModelDecorator(int role, std::function<bool(QVariant, QVariant)> compare,
                                       QObject *parent = nullptr);
    ~MatchRowsOnSameLevelModelDecorator() override;

    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    int m_role;
    std::function<bool(QVariant, QVariant)> m_compare;
};

} // namespace ZrModernGrids
