/*
 * Takes a cell's flags from the base and adds the radio flag after testing the cell's Qt::UserRole
 * value, read through this model's own data; no result is kept, so each call asks the predicate
 * again.
 */
#include "ZrModernGridsCheckableRadioModelDecorator.h"

using namespace ZrModernGrids;

// Keeps the base's name.
CheckableRadioModelDecorator::CheckableRadioModelDecorator(int, Predicate predicate, QObject *parent)
    : IdentityProxyModel(parent), m_predicate(std::move(predicate))
{
}

CheckableRadioModelDecorator::CheckableRadioModelDecorator(Predicate predicate, QObject *parent)
    : IdentityProxyModel(parent), m_predicate(std::move(predicate))
{
    setObjectName(readableTypeName(typeid(CheckableRadioModelDecorator)));
}

CheckableRadioModelDecorator::~CheckableRadioModelDecorator() = default;

Qt::ItemFlags CheckableRadioModelDecorator::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractProxyModel::flags(index);
    const QVariant item = data(index, Qt::UserRole);
    // A cell without a user value skips the predicate and keeps its plain flags.
    if (item.isValid() && m_predicate(item))
        flags |= Qt::ItemFlags(ItemIsCheckableRadio);
    return flags;
}
