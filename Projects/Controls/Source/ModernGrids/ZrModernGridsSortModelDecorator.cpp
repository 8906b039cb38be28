/*
 * Keeps a single stored callable for both constructor forms, so sort has one path: run the
 * callable, then emit sortChanged.
 */
#include "ZrModernGridsSortModelDecorator.h"

using namespace ZrModernGrids;

SortModelDecorator::SortModelDecorator(SortFunction sort, QObject *parent)
    : IdentityProxyModel(parent), m_sort(std::move(sort))
{
    setObjectName(readableTypeName(typeid(SortModelDecorator)));
}

SortModelDecorator::SortModelDecorator(SortWithModelFunction sort, QObject *parent)
    : IdentityProxyModel(parent)
{
    // The captured pointer stays valid because the wrapper is a member of the object it points to.
    m_sort = [this, sort = std::move(sort)](int column, Qt::SortOrder order) { sort(column, order, this); };
    setObjectName(readableTypeName(typeid(SortModelDecorator)));
}

SortModelDecorator::~SortModelDecorator() = default;

void SortModelDecorator::sort(int column, Qt::SortOrder order)
{
    m_sort(column, order);
    emit sortChanged(column, order);
}
