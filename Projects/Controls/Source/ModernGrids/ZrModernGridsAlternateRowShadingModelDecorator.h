#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <QColor>

namespace ZrModernGrids {

// Rows without a background of their own get the first colour when even, the second when odd
// (rows counted within their parent).
class ZRCONTROLS_EXPORT AlternateRowShadingModelDecorator : public IdentityProxyModel
{
public:
    AlternateRowShadingModelDecorator(const QColor &even, const QColor &odd, QObject *parent = nullptr);
    ~AlternateRowShadingModelDecorator() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QColor m_even;
    QColor m_odd;
};

} // namespace ZrModernGrids
