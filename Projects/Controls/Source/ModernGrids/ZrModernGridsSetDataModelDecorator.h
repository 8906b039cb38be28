/*
 * Declares a family of proxies that intercept setData and leave the choice of what to write to a
 * callable. The base class holds the callable and the forwarded roles and intercepts for the whole
 * model; the subclasses add a condition and override setData to test it. They share the base's
 * decoratedSetData, so forwarding and index checks are the same throughout. Conditions are fixed
 * at construction.
 */
#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <QSet>

#include <functional>

namespace ZrModernGrids {

using SetDataFunction = std::function<bool(const QModelIndex &, const QVariant &)>;
using SetDataWithModelFunction = std::function<bool(const QModelIndex &, const QVariant &, QAbstractItemModel *)>;

// Answers setData by a callable that receives the decorator's own index; the forwarded roles
// (Qt::UserRole unless given) are written to the model below.
class ZRCONTROLS_EXPORT SetDataModelDecorator : public IdentityProxyModel
{
public:
    SetDataModelDecorator(const QSet<int> &forwardedRoles, SetDataFunction setData, QObject *parent = nullptr);
    SetDataModelDecorator(SetDataFunction setData, QObject *parent = nullptr);
    // The two callable types differ in their parameter count, which lets the compiler choose the
    // overload for a lambda: two parameters for the form above, three for this one.
    SetDataModelDecorator(SetDataWithModelFunction setData, QObject *parent = nullptr);
    ~SetDataModelDecorator() override;

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    // Meant for a subclass whose condition has been met; it does no column test and can still
    // forward to the source.
    bool decoratedSetData(const QModelIndex &index, const QVariant &value, int role);

private:
    // Used when m_setDataWithModel is empty.
    SetDataFunction m_setData;
    SetDataWithModelFunction m_setDataWithModel;
    // Roles that bypass the callable; an empty set sends every intercepted role to it.
    QSet<int> m_forwardedRoles;
};

// Intercepts writes in one column; other columns are written to the source.
class ZRCONTROLS_EXPORT ColumnBasedSetDataModelDecorator : public SetDataModelDecorator
{
public:
    ColumnBasedSetDataModelDecorator(int column, const QSet<int> &forwardedRoles, SetDataFunction setData,
                                     QObject *parent = nullptr);
    ColumnBasedSetDataModelDecorator(int column, SetDataFunction setData, QObject *parent = nullptr);
    ColumnBasedSetDataModelDecorator(int column, SetDataWithModelFunction setData, QObject *parent = nullptr);

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    // Compared with the column of this proxy's index.
    int m_column;
};

// Intercepts writes of one role in whichever column; other roles go to the source.
class ZRCONTROLS_EXPORT RoleBasedSetDataModelDecorator : public SetDataModelDecorator
{
public:
    RoleBasedSetDataModelDecorator(int role, SetDataFunction setData, QObject *parent = nullptr);
    RoleBasedSetDataModelDecorator(int role, SetDataWithModelFunction setData, QObject *parent = nullptr);

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    int m_role;
};

// Intercepts one role in one column. Several can be stacked, since a write that does not fit goes
// on to the model below.
class ZRCONTROLS_EXPORT ColumnAndRoleBasedSetDataModelDecorator : public SetDataModelDecorator
{
public:
    ColumnAndRoleBasedSetDataModelDecorator(int column, int role, SetDataFunction setData, QObject *parent = nullptr);
    ColumnAndRoleBasedSetDataModelDecorator(int column, int role, SetDataWithModelFunction setData,
                                            QObject *parent = nullptr);

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    int m_column;
    int m_role;
};

} // namespace ZrModernGrids
