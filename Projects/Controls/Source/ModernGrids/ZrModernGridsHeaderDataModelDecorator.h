/*
 * Declares proxies that override header data through a callable, which receives section and role
 * and, in its second form, a function yielding the source's own answer. The base class covers one
 * whole orientation; the subclasses filter by section, role or both before using the base's
 * protected helper. Decorators can be stacked, each one falling back to the model below it.
 */
#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <functional>

namespace ZrModernGrids {

using HeaderFunction = std::function<QVariant(int, int)>;
using HeaderWithFallbackFunction = std::function<QVariant(int, int, const std::function<QVariant()> &)>;

// Answers the header data of one orientation by a callable.
class ZRCONTROLS_EXPORT HeaderDataModelDecorator : public IdentityProxyModel
{
public:
    HeaderDataModelDecorator(Qt::Orientation orientation, HeaderFunction headerData, QObject *parent = nullptr);
    HeaderDataModelDecorator(Qt::Orientation orientation, HeaderWithFallbackFunction headerData,
                             QObject *parent = nullptr);
    ~HeaderDataModelDecorator() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool passesDataOn(int column, int role) const override;

protected:
    // Shared by the subclasses after their own test has passed. It applies the orientation test
    // and the callable, but no section or role filter.
    QVariant decoratedHeaderData(int section, Qt::Orientation orientation, int role) const;

private:
    Qt::Orientation m_orientation;
    // Exactly one of these two is meant to be set, depending on the constructor; this one is tried
    // first.
    HeaderFunction m_headerData;
    HeaderWithFallbackFunction m_headerDataWithFallback;
};

// Limits the callable to one section, in all its roles.
class ZRCONTROLS_EXPORT SectionBasedHeaderDataModelDecorator : public HeaderDataModelDecorator
{
public:
    SectionBasedHeaderDataModelDecorator(int section, Qt::Orientation orientation, HeaderFunction headerData,
                                         QObject *parent = nullptr);
    SectionBasedHeaderDataModelDecorator(int section, Qt::Orientation orientation,
                                         HeaderWithFallbackFunction headerData, QObject *parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_section;
};

// Limits the callable to one role, across all sections, for example to change only
// Qt::DisplayRole.
class ZRCONTROLS_EXPORT RoleBasedHeaderDataModelDecorator : public HeaderDataModelDecorator
{
public:
    RoleBasedHeaderDataModelDecorator(int role, Qt::Orientation orientation, HeaderFunction headerData,
                                      QObject *parent = nullptr);
    RoleBasedHeaderDataModelDecorator(int role, Qt::Orientation orientation, HeaderWithFallbackFunction headerData,
                                      QObject *parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_role;
};

// Limits the callable to a single role of a single section, the narrowest of the filters.
class ZRCONTROLS_EXPORT SectionAndRoleBasedHeaderDataModelDecorator : public HeaderDataModelDecorator
{
public:
    SectionAndRoleBasedHeaderDataModelDecorator(int section, int role, Qt::Orientation orientation,
                                                HeaderFunction headerData, QObject *parent = nullptr);
    SectionAndRoleBasedHeaderDataModelDecorator(int section, int role, Qt::Orientation orientation,
                                                HeaderWithFallbackFunction headerData, QObject *parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_role;
    int m_section;
};

} // namespace ZrModernGrids
