/*
 * Declares proxy models that replace part of the data of the model below with the result of a
 * callable, together with the function types for such callables. The base class keeps the callable
 * and the forwarded roles and offers decoratedData; the three variants narrow it by overriding
 * data and passesDataOn as a pair, with the same test in both. The callable's third parameter
 * selects the constructor and sets what can be read from below: the same value, another role of
 * the cell, or another cell.
 */
#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <QSet>

#include <functional>
#include <vector>

namespace ZrModernGrids {

using DataFunction = std::function<QVariant(const QModelIndex &, int)>;
using ValueFallback = std::function<QVariant()>;
using RoleFallback = std::function<QVariant(int)>;
using IndexFallback = std::function<QVariant(const QModelIndex &, int)>;
using DataWithValueFallbackFunction = std::function<QVariant(const QModelIndex &, int, const ValueFallback &)>;
using DataWithRoleFallbackFunction = std::function<QVariant(const QModelIndex &, int, const RoleFallback &)>;
using DataWithIndexFallbackFunction = std::function<QVariant(const QModelIndex &, int, const IndexFallback &)>;

// Answers data by a callable over the source index; the forwarded roles (Qt::UserRole unless
// given) always come from the model below. Each callable kind but the plain one gets a
// fallback that reads the model below.
class ZRCONTROLS_EXPORT DataModelDecorator : public IdentityProxyModel
{
public:
    // The overload is chosen by what the callable can be called with. A lambda whose third
    // parameter is auto can fit several of these and be ambiguous, so wrap it in the wanted
    // function type.
    DataModelDecorator(const QSet<int> &forwardedRoles, DataFunction data, QObject *parent = nullptr);
    // Only this class takes the index fallback; the column and role variants accept the other
    // three kinds.
    DataModelDecorator(const QSet<int> &forwardedRoles, DataWithIndexFallbackFunction data, QObject *parent = nullptr);
    DataModelDecorator(const QSet<int> &forwardedRoles, DataWithRoleFallbackFunction data, QObject *parent = nullptr);
    DataModelDecorator(const QSet<int> &forwardedRoles, DataWithValueFallbackFunction data, QObject *parent = nullptr);
    DataModelDecorator(DataFunction data, QObject *parent = nullptr);
    DataModelDecorator(DataWithIndexFallbackFunction data, QObject *parent = nullptr);
    DataModelDecorator(DataWithRoleFallbackFunction data, QObject *parent = nullptr);
    DataModelDecorator(DataWithValueFallbackFunction data, QObject *parent = nullptr);
    ~DataModelDecorator() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // True when the value for this column and role is read from the model below and not from the
    // callable. A subclass that overrides data() with a further test has to override this to
    // match.
    bool passesDataOn(int column, int role) const override;

protected:
    // The decorator's own answer (steps after the role filter of a variant).
    QVariant decoratedData(const QModelIndex &index, int role) const;

private:
    // The constructor settles which of these four is set, and none is replaced later, so a
    // decorator keeps one kind of callable for life.
    DataFunction m_data;
    DataWithValueFallbackFunction m_dataWithValueFallback;
    DataWithRoleFallbackFunction m_dataWithRoleFallback;
    DataWithIndexFallbackFunction m_dataWithIndexFallback;
    QSet<int> m_forwardedRoles;
    // The same roles in a plain list, searched faster than the set for the few there are.
    std::vector<int> m_forwardedRoleList;

    // Asks for membership only; the order of the list comes from the set and has no meaning.
    bool forwards(int role) const;
};

// Answers one column; the others come from the model below.
class ZRCONTROLS_EXPORT ColumnBasedDataModelDecorator : public DataModelDecorator
{
public:
    ColumnBasedDataModelDecorator(int column, const QSet<int> &forwardedRoles, DataFunction data, QObject *parent = nullptr);
    ColumnBasedDataModelDecorator(int column, const QSet<int> &forwardedRoles, DataWithRoleFallbackFunction data,
                                  QObject *parent = nullptr);
    ColumnBasedDataModelDecorator(int column, const QSet<int> &forwardedRoles, DataWithValueFallbackFunction data,
                                  QObject *parent = nullptr);
    // Forwards Qt::UserRole, so the row item read through this column is still the one of the
    // model below.
    ColumnBasedDataModelDecorator(int column, DataFunction data, QObject *parent = nullptr);
    ColumnBasedDataModelDecorator(int column, DataWithRoleFallbackFunction data, QObject *parent = nullptr);
    ColumnBasedDataModelDecorator(int column, DataWithValueFallbackFunction data, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool passesDataOn(int column, int role) const override;

private:
    // Not virtual, and called from the body of each constructor. A new constructor has to call it
    // too, or the object keeps whatever name the base gave it.
    void name();
    // Compared with the column of the index passed to data(), before any mapping to the source.
    int m_column;
};

// Answers one role; the others come from the model below.
class ZRCONTROLS_EXPORT RoleBasedDataModelDecorator : public DataModelDecorator
{
public:
    // role is the one to answer, forwardedRoles the ones to leave alone. A role given as both is
    // read from the model below.
    RoleBasedDataModelDecorator(int role, const QSet<int> &forwardedRoles, DataFunction data, QObject *parent = nullptr);
    RoleBasedDataModelDecorator(int role, const QSet<int> &forwardedRoles, DataWithRoleFallbackFunction data,
                                QObject *parent = nullptr);
    RoleBasedDataModelDecorator(int role, const QSet<int> &forwardedRoles, DataWithValueFallbackFunction data,
                                QObject *parent = nullptr);
    RoleBasedDataModelDecorator(int role, DataFunction data, QObject *parent = nullptr);
    RoleBasedDataModelDecorator(int role, DataWithRoleFallbackFunction data, QObject *parent = nullptr);
    RoleBasedDataModelDecorator(int role, DataWithValueFallbackFunction data, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool passesDataOn(int column, int role) const override;

private:
    void name();
    int m_role;
};

// Answers one role of one column.
class ZRCONTROLS_EXPORT ColumnAndRoleBasedDataModelDecorator : public DataModelDecorator
{
public:
    // Takes no role set, so Qt::UserRole is forwarded. The callable would never run for a
    // decorator whose own role is Qt::UserRole.
    ColumnAndRoleBasedDataModelDecorator(int column, int role, DataFunction data, QObject *parent = nullptr);
    ColumnAndRoleBasedDataModelDecorator(int column, int role, DataWithRoleFallbackFunction data, QObject *parent = nullptr);
    ColumnAndRoleBasedDataModelDecorator(int column, int role, DataWithValueFallbackFunction data,
                                         QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool passesDataOn(int column, int role) const override;

private:
    void name();
    int m_column;
    int m_role;
};

} // namespace ZrModernGrids
