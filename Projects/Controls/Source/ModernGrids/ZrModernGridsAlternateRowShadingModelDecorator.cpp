/*
 * Adds striping to a model by answering the background role where the layers below give nothing;
 * other roles pass through unchanged.
 */
#include "ZrModernGridsAlternateRowShadingModelDecorator.h"

using namespace ZrModernGrids;

AlternateRowShadingModelDecorator::AlternateRowShadingModelDecorator(const QColor &even, const QColor &odd,
                                                                     QObject *parent)
    : IdentityProxyModel(parent), m_even(even), m_odd(odd)
{
    setObjectName(readableTypeName(typeid(AlternateRowShadingModelDecorator)));
}

AlternateRowShadingModelDecorator::~AlternateRowShadingModelDecorator() = default;

QVariant AlternateRowShadingModelDecorator::data(const QModelIndex &index, int role) const
{
    if (role != Qt::BackgroundRole)
        return QAbstractProxyModel::data(index, role);
    // Asked first, so a background from a lower layer wins. An invalid index gets that answer as
    // it is; its row of -1 would otherwise count as odd.
    const QVariant own = QAbstractProxyModel::data(index, role);
    if (own.isValid() || !index.isValid())
        return own;
    return index.row() % 2 == 0 ? m_even : m_odd;
}
