/*
 * Declares column specs and the functions that create them. A spec wraps a base spec,
 * IdentityModel() unless another is given, and the model() functions declared here add a layer to
 * what the base builds, so specs nest by passing one as the base of another. The classes live in
 * Decorator, while functions of the same names one namespace up return them as shared Model
 * pointers, which is why code outside Decorator has to qualify the class names.
 */
#pragma once

#include "ZrModernGridsHeaderSpecs.h"

#include <functional>

namespace ZrModernGrids {
namespace Decorator {

// Qt::TextAlignmentRole of the column: a fixed alignment.
class ZRCONTROLS_EXPORT Aligned : public Model
{
public:
    // The value replaces the whole alignment, so it should carry both directions: Qt::AlignRight
    // alone says nothing about the vertical one. The three derived classes add Qt::AlignVCenter.
    Aligned(Qt::Alignment alignment, std::shared_ptr<Model> base = IdentityModel());
    // A copy shares its base spec with the original. With assignment deleted, a spec cannot be
    // switched to other settings once it exists.
    Aligned(const Aligned &) = default;
    Aligned &operator=(const Aligned &) = delete;

    // The same column number is handed down to the base, so nested specs all describe one column.
    QAbstractItemModel *model(int column, QAbstractItemModel *source) const override;

private:
    std::shared_ptr<Model> m_base;
    Qt::Alignment m_alignment;
};

class ZRCONTROLS_EXPORT Centered : public Aligned
{
public:
    explicit Centered(std::shared_ptr<Model> base = IdentityModel());
};

class ZRCONTROLS_EXPORT LeftAligned : public Aligned
{
public:
    explicit LeftAligned(std::shared_ptr<Model> base = IdentityModel());
};

class ZRCONTROLS_EXPORT RightAligned : public Aligned
{
public:
    explicit RightAligned(std::shared_ptr<Model> base = IdentityModel());
};

// One role of the column: a fixed value.
class ZRCONTROLS_EXPORT ConstantData : public Model
{
public:
    // A lone number is taken as the value: ConstantData(5) shows 5 under Qt::DisplayRole and does
    // not select role 5.
    explicit ConstantData(const QVariant &value, std::shared_ptr<Model> base = IdentityModel());
    // role has to differ from Qt::UserRole, which the decorator forwards to the model below
    // without looking at the constant.
    ConstantData(int role, const QVariant &value, std::shared_ptr<Model> base = IdentityModel());
    ConstantData(const ConstantData &) = default;
    ConstantData &operator=(const ConstantData &) = delete;

    QAbstractItemModel *model(int column, QAbstractItemModel *source) const override;

private:
    std::shared_ptr<Model> m_base;
    int m_role;
    QVariant m_value;
};

// One role of the column computed from the row item (Qt::UserRole); nothing for a row whose
// item is invalid.
class ZRCONTROLS_EXPORT Data : public Model
{
public:
    using ValueFunction = std::function<QVariant(const QVariant &)>;

    // value is copied into each model built and called when a cell is read, so whatever it
    // captures by reference or pointer must outlive those models.
    Data(int role, ValueFunction value, std::shared_ptr<Model> base = IdentityModel());
    explicit Data(ValueFunction value, std::shared_ptr<Model> base = IdentityModel());
    Data(const Data &) = default;
    Data &operator=(const Data &) = delete;

    QAbstractItemModel *model(int column, QAbstractItemModel *source) const override;

private:
    std::shared_ptr<Model> m_base;
    int m_role;
    ValueFunction m_value;
};

// Every role of the column, cached.
class ZRCONTROLS_EXPORT Cached : public Model
{
public:
    explicit Cached(std::shared_ptr<Model> base = IdentityModel());
    Cached(const Cached &) = default;
    Cached &operator=(const Cached &) = delete;

    QAbstractItemModel *model(int column, QAbstractItemModel *source) const override;

private:
    std::shared_ptr<Model> m_base;
};

// The column's default sort order in its header.
class ZRCONTROLS_EXPORT DefaultSorted : public HeaderConstantData
{
public:
    explicit DefaultSorted(Qt::SortOrder order = Qt::AscendingOrder, std::shared_ptr<Model> base = IdentityModel());
    DefaultSorted(const DefaultSorted &) = default;
};

} // namespace Decorator

ZRCONTROLS_EXPORT std::shared_ptr<Model> Centered(std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> LeftAligned(std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> RightAligned(std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> Cached(std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> ConstantData(const QVariant &value, std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> ConstantData(int role, const QVariant &value,
                                                      std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> Data(int role, Decorator::Data::ValueFunction value,
                                              std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> Data(Decorator::Data::ValueFunction value,
                                              std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> DefaultSorted(Qt::SortOrder order = Qt::AscendingOrder,
                                                       std::shared_ptr<Model> base = IdentityModel());

} // namespace ZrModernGrids
