#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

namespace ZrModernGrids {

// Hides every value but the item itself of a row whose item (the data under the item role)
// is invalid.
class ZRCONTROLS_EXPORT SkipForwardingInvalidItemsDelegate : public IdentityProxyModel
{
public:
    explicit SkipForwardingInvalidItemsDelegate(int itemRole, QObject *parent = nullptr);
    ~SkipForwardingInvalidItemsDelegate() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    int m_itemRole;
};

} // namespace ZrModernGrids
