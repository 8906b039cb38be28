/*
 * Turns column descriptions into stacks of proxy models. Each model() here first lets its base
 * spec build over the source and then puts a decorator for the same column on top, so in
 * Centered(Cached(Data(f))) the computed value lies nearest the source, the cache above it and the
 * alignment outermost. A spec only holds settings and can build more than one model. The functions
 * at the end return the specs as shared pointers, ready to serve as a base themselves.
 */
#include "ZrModernGridsDataSpecs.h"

#include "ZrModernGridsCachedDataModelDecorator.h"
#include "ZrModernGridsDataModelDecorator.h"
#include "ZrModernGridsKnownValue.h"

using namespace ZrModernGrids;

Decorator::Aligned::Aligned(Qt::Alignment alignment, std::shared_ptr<Model> base)
    : m_base(std::move(base)), m_alignment(alignment)
{
}

QAbstractItemModel *Decorator::Aligned::model(int column, QAbstractItemModel *source) const
{
    // The base must not be null. The model it returns is both what the new decorator reads from
    // and the QObject parent it is created with.
    QAbstractItemModel *inner = m_base->model(column, source);
    // Stored as a plain int, the form in which Qt's views read this role. Centered, for example,
    // is 0x4 | 0x80 = 0x84.
    const QVariant alignment = int(m_alignment);
    return embedded(inner, new ColumnAndRoleBasedDataModelDecorator(
                               column, Qt::TextAlignmentRole,
                               DataFunction([alignment](const QModelIndex &, int) { return alignment; }), inner));
}

Decorator::Centered::Centered(std::shared_ptr<Model> base)
    : Aligned(Qt::AlignHCenter | Qt::AlignVCenter, std::move(base))
{
}

Decorator::LeftAligned::LeftAligned(std::shared_ptr<Model> base)
    : Aligned(Qt::AlignLeft | Qt::AlignVCenter, std::move(base))
{
}

Decorator::RightAligned::RightAligned(std::shared_ptr<Model> base)
    : Aligned(Qt::AlignRight | Qt::AlignVCenter, std::move(base))
{
}

Decorator::ConstantData::ConstantData(const QVariant &value, std::shared_ptr<Model> base)
    : ConstantData(Qt::DisplayRole, value, std::move(base))
{
}

Decorator::ConstantData::ConstantData(int role, const QVariant &value, std::shared_ptr<Model> base)
    : m_base(std::move(base)), m_role(role), m_value(value)
{
}

QAbstractItemModel *Decorator::ConstantData::model(int column, QAbstractItemModel *source) const
{
    QAbstractItemModel *inner = m_base->model(column, source);
    // Copied to a local because naming m_value in the lambda would capture this, and the model
    // would then depend on the spec staying alive.
    const QVariant value = m_value;
    return embedded(inner, new ColumnAndRoleBasedDataModelDecorator(
                               column, m_role, DataFunction([value](const QModelIndex &, int) { return value; }),
                               inner));
}

Decorator::Data::Data(int role, ValueFunction value, std::shared_ptr<Model> base)
    : m_base(std::move(base)), m_role(role), m_value(std::move(value))
{
}

Decorator::Data::Data(ValueFunction value, std::shared_ptr<Model> base)
    : Data(Qt::DisplayRole, std::move(value), std::move(base))
{
}

QAbstractItemModel *Decorator::Data::model(int column, QAbstractItemModel *source) const
{
    QAbstractItemModel *inner = m_base->model(column, source);
    const ValueFunction value = m_value;
    const DataFunction rowItemRule = [value](const QModelIndex &index, int) {
        // The row item is often known already from the read of the same cell above.
        if (const QVariant *known = KnownValue::find(index, Qt::UserRole))
            return known->isValid() ? value(*known) : QVariant();
        // A null pointer from find means the item is not known, which differs from an item known
        // to be invalid. Only the first case needs this read; the second has already returned an
        // empty value.
        const QVariant item = index.data(Qt::UserRole);
        return item.isValid() ? value(item) : QVariant();
    };
    return embedded(inner, new ColumnAndRoleBasedDataModelDecorator(column, m_role, rowItemRule, inner));
}

Decorator::Cached::Cached(std::shared_ptr<Model> base)
    : m_base(std::move(base))
{
}

QAbstractItemModel *Decorator::Cached::model(int column, QAbstractItemModel *source) const
{
    QAbstractItemModel *inner = m_base->model(column, source);
    return embedded(inner, new CachedColumnBasedDataModelDecorator(column, inner));
}

// The order travels as an int: ascending is 0, descending 1. toInt() on a missing value also gives
// 0, so a reader has to check isValid() to tell "ascending" from "no default order".
Decorator::DefaultSorted::DefaultSorted(Qt::SortOrder order, std::shared_ptr<Model> base)
    : HeaderConstantData(ColumnDefaultSortOrderRole, int(order), std::move(base))
{
}

// The namespace is spelled out because a using directive does not place definitions in it; without
// the prefix this would define a separate global function.
std::shared_ptr<Model> ZrModernGrids::Centered(std::shared_ptr<Model> base)
{
    // Decorator:: is required, since Centered alone names the function here and not the class.
    return std::make_shared<Decorator::Centered>(std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::LeftAligned(std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::LeftAligned>(std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::RightAligned(std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::RightAligned>(std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::Cached(std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::Cached>(std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::ConstantData(const QVariant &value, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::ConstantData>(value, std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::ConstantData(int role, const QVariant &value, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::ConstantData>(role, value, std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::Data(int role, Decorator::Data::ValueFunction value, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::Data>(role, std::move(value), std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::Data(Decorator::Data::ValueFunction value, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::Data>(std::move(value), std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::DefaultSorted(Qt::SortOrder order, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::DefaultSorted>(order, std::move(base));
}
