/*
 * Routes writes to a callable instead of the source model. The subclasses' setData first tests the
 * column, the role or both; a write that fits goes on to decoratedSetData, and the rest go to the
 * source through QIdentityProxyModel. decoratedSetData then sorts out forwarded roles and invalid
 * indexes before it runs the callable. The callable's result is returned as it is, and no
 * dataChanged is emitted here, so announcing the change is up to whatever the callable writes to.
 */
#include "ZrModernGridsSetDataModelDecorator.h"

using namespace ZrModernGrids;

SetDataModelDecorator::SetDataModelDecorator(const QSet<int> &forwardedRoles, SetDataFunction setData, QObject *parent)
    : IdentityProxyModel(parent), m_setData(std::move(setData)), m_forwardedRoles(forwardedRoles)
{
    // A subclass constructor runs after this one, so the name it sets replaces this one.
    setObjectName(readableTypeName(typeid(SetDataModelDecorator)));
}

SetDataModelDecorator::SetDataModelDecorator(SetDataFunction setData, QObject *parent)
    : SetDataModelDecorator(QSet<int> {Qt::UserRole}, std::move(setData), parent)
{
}

// Keeps the base's name.
SetDataModelDecorator::SetDataModelDecorator(SetDataWithModelFunction setData, QObject *parent)
    : IdentityProxyModel(parent), m_setDataWithModel(std::move(setData)), m_forwardedRoles {Qt::UserRole}
{
}

SetDataModelDecorator::~SetDataModelDecorator() = default;

bool SetDataModelDecorator::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return decoratedSetData(index, value, role);
}

bool SetDataModelDecorator::decoratedSetData(const QModelIndex &index, const QVariant &value, int role)
{
    // Tested before anything else, so a forwarded role reaches the source even in a column or role
    // that a subclass picked out. With the default set, a role-based decorator made for
    // Qt::UserRole forwards its writes too.
    if (m_forwardedRoles.contains(role))
        return QIdentityProxyModel::setData(index, value, role);
    // The callable is thus not run for an invalid index; a forwarded role has already gone to the
    // source with it.
    if (!index.isValid())
        return false;
    // A constructor fills one of the two callables and leaves the other empty, so this test tells
    // which form was given. The decorator itself is passed as the model, matching the index, which
    // also belongs to it.
    if (m_setDataWithModel)
        return m_setDataWithModel(index, value, this);
    // An empty callable would throw std::bad_function_call here.
    return m_setData(index, value);
}

// The given set replaces the default one: without Qt::UserRole in it, writes of that role in the
// column go to the callable.
ColumnBasedSetDataModelDecorator::ColumnBasedSetDataModelDecorator(int column, const QSet<int> &forwardedRoles,
                                                                   SetDataFunction setData, QObject *parent)
    : SetDataModelDecorator(forwardedRoles, std::move(setData), parent), m_column(column)
{
    setObjectName(readableTypeName(typeid(ColumnBasedSetDataModelDecorator)));
}

ColumnBasedSetDataModelDecorator::ColumnBasedSetDataModelDecorator(int column, SetDataFunction setData, QObject *parent)
    : SetDataModelDecorator(std::move(setData), parent), m_column(column)
{
    setObjectName(readableTypeName(typeid(ColumnBasedSetDataModelDecorator)));
}

// Keeps the base's name.
ColumnBasedSetDataModelDecorator::ColumnBasedSetDataModelDecorator(int column, SetDataWithModelFunction setData,
                                                                   QObject *parent)
    : SetDataModelDecorator(std::move(setData), parent), m_column(column)
{
}

bool ColumnBasedSetDataModelDecorator::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.column() == m_column)
        return decoratedSetData(index, value, role);
    // Names QIdentityProxyModel on purpose: SetDataModelDecorator::setData would hand the write to
    // the callable whatever its column.
    return QIdentityProxyModel::setData(index, value, role);
}

RoleBasedSetDataModelDecorator::RoleBasedSetDataModelDecorator(int role, SetDataFunction setData, QObject *parent)
    : SetDataModelDecorator(std::move(setData), parent), m_role(role)
{
    setObjectName(readableTypeName(typeid(RoleBasedSetDataModelDecorator)));
}

RoleBasedSetDataModelDecorator::RoleBasedSetDataModelDecorator(int role, SetDataWithModelFunction setData,
                                                               QObject *parent)
    : SetDataModelDecorator(std::move(setData), parent), m_role(role)
{
    setObjectName(readableTypeName(typeid(RoleBasedSetDataModelDecorator)));
}

bool RoleBasedSetDataModelDecorator::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The column is not looked at, so the callable has to read it from the index if it matters.
    if (role == m_role)
        return decoratedSetData(index, value, role);
    return QIdentityProxyModel::setData(index, value, role);
}

ColumnAndRoleBasedSetDataModelDecorator::ColumnAndRoleBasedSetDataModelDecorator(int column, int role,
                                                                                 SetDataFunction setData,
                                                                                 QObject *parent)
    : SetDataModelDecorator(std::move(setData), parent), m_column(column), m_role(role)
{
    setObjectName(readableTypeName(typeid(ColumnAndRoleBasedSetDataModelDecorator)));
}

ColumnAndRoleBasedSetDataModelDecorator::ColumnAndRoleBasedSetDataModelDecorator(int column, int role,
                                                                                 SetDataWithModelFunction setData,
                                                                                 QObject *parent)
    : SetDataModelDecorator(std::move(setData), parent), m_column(column), m_role(role)
{
    setObjectName(readableTypeName(typeid(ColumnAndRoleBasedSetDataModelDecorator)));
}

bool ColumnAndRoleBasedSetDataModelDecorator::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Both must fit. Made for column 2 and Qt::EditRole, it sends a Qt::DisplayRole write in
    // column 2 and a Qt::EditRole write in column 3 to the source.
    if (role == m_role && index.column() == m_column)
        return decoratedSetData(index, value, role);
    return QIdentityProxyModel::setData(index, value, role);
}
