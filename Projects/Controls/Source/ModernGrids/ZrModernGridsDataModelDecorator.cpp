/*
 * Lets a callable answer data in place of the model below it: for all cells, one column, one role,
 * or one role of one column. A data() call first meets the variant's own column or role test; a
 * miss goes straight to IdentityProxyModel, a hit to decoratedData, which sends forwarded roles
 * below and hands the rest to the callable stored by the constructor. The callable works on source
 * indexes, while its fallback reads through this proxy's base class. passesDataOn makes the same
 * choice as data() without reading a value, so the two must change together.
 */
#include "ZrModernGridsDataModelDecorator.h"

#include <algorithm>

namespace {

// Used by the constructors that take no role set. Letting Qt::UserRole through keeps the row item
// readable from above when several such decorators are stacked.
const QSet<int> kUserRoleOnly {Qt::UserRole};
const QString kColumnFormat = QStringLiteral("%1 (Column: %2)");
const QString kRoleFormat = QStringLiteral("%1 (Role: %2)");
// For column 2 and role 0 the name ends in "(Column: 2, Role: 0)".
const QString kColumnAndRoleFormat = QStringLiteral("%1 (Column: %2, Role: %3)");

} // namespace

using namespace ZrModernGrids;

// The list is filled from the parameter and not from the set member, so the order in which the two
// fields are declared does not matter here.
DataModelDecorator::DataModelDecorator(const QSet<int> &forwardedRoles, DataFunction data, QObject *parent)
    : IdentityProxyModel(parent), m_data(std::move(data)), m_forwardedRoles(forwardedRoles),
      m_forwardedRoleList(forwardedRoles.begin(), forwardedRoles.end())
{
    // typeid names this class, not the final class of the object. A column or role variant
    // replaces the name from its own constructor body, which runs later.
    setObjectName(readableTypeName(typeid(DataModelDecorator)));
}

DataModelDecorator::DataModelDecorator(const QSet<int> &forwardedRoles, DataWithIndexFallbackFunction data,
                                       QObject *parent)
    : IdentityProxyModel(parent), m_dataWithIndexFallback(std::move(data)), m_forwardedRoles(forwardedRoles),
      m_forwardedRoleList(forwardedRoles.begin(), forwardedRoles.end())
{
    setObjectName(readableTypeName(typeid(DataModelDecorator)));
}

// Keeps the base's name.
DataModelDecorator::DataModelDecorator(const QSet<int> &forwardedRoles, DataWithRoleFallbackFunction data,
                                       QObject *parent)
    : IdentityProxyModel(parent), m_dataWithRoleFallback(std::move(data)), m_forwardedRoles(forwardedRoles),
      m_forwardedRoleList(forwardedRoles.begin(), forwardedRoles.end())
{
}

DataModelDecorator::DataModelDecorator(const QSet<int> &forwardedRoles, DataWithValueFallbackFunction data,
                                       QObject *parent)
    : IdentityProxyModel(parent), m_dataWithValueFallback(std::move(data)), m_forwardedRoles(forwardedRoles),
      m_forwardedRoleList(forwardedRoles.begin(), forwardedRoles.end())
{
    setObjectName(readableTypeName(typeid(DataModelDecorator)));
}

// Leaving out the role set means Qt::UserRole alone, not an empty set. Pass an empty set
// explicitly to have the callable answer Qt::UserRole too.
DataModelDecorator::DataModelDecorator(DataFunction data, QObject *parent)
    : DataModelDecorator(kUserRoleOnly, std::move(data), parent)
{
}

DataModelDecorator::DataModelDecorator(DataWithIndexFallbackFunction data, QObject *parent)
    : DataModelDecorator(kUserRoleOnly, std::move(data), parent)
{
}

DataModelDecorator::DataModelDecorator(DataWithRoleFallbackFunction data, QObject *parent)
    : DataModelDecorator(kUserRoleOnly, std::move(data), parent)
{
    // The constructor delegated to sets no name of its own, so it is set here, once that
    // constructor has finished.
    setObjectName(readableTypeName(typeid(DataModelDecorator)));
}

DataModelDecorator::DataModelDecorator(DataWithValueFallbackFunction data, QObject *parent)
    : DataModelDecorator(kUserRoleOnly, std::move(data), parent)
{
}

DataModelDecorator::~DataModelDecorator() = default;

QVariant DataModelDecorator::data(const QModelIndex &index, int role) const
{
    // There is no column or role test at this level, so the role filter in decoratedData is the
    // only one.
    return decoratedData(index, role);
}

// The column is ignored because the callable is asked for any column. With the default set,
// Qt::UserRole gives true and Qt::DisplayRole gives false.
bool DataModelDecorator::passesDataOn(int, int role) const
{
    return forwards(role);
}

bool DataModelDecorator::forwards(int role) const
{
    // An empty list gives false for every role, so nothing is forwarded then.
    return std::find(m_forwardedRoleList.begin(), m_forwardedRoleList.end(), role) != m_forwardedRoleList.end();
}

QVariant DataModelDecorator::decoratedData(const QModelIndex &index, int role) const
{
    // Comes before the validity test, so a forwarded role reaches the model below even for an
    // invalid index, and the callable is not consulted for it.
    if (forwards(role))
        return IdentityProxyModel::data(index, role);
    // From here on the callables can count on an index that was mapped from a valid one.
    if (!index.isValid())
        return QVariant();
    // Callables receive the index of the model directly below, so calling data() on it reads that
    // model and does not come back into this decorator.
    const QModelIndex source = mapToSource(index);
    // Each constructor fills one of the four callables and leaves the other three empty, so the
    // order of these tests does not decide which one runs.
    if (m_data)
        return m_data(source, role);
    // The fallbacks capture one reference each, so std::function keeps them without allocating.
    struct Call
    {
        // The struct lives on the stack of this call and refers to the caller's index, so a
        // callable may use its fallback only until it returns. A copy of the fallback kept for
        // later would refer to objects that are gone.
        const DataModelDecorator *self;
        const QModelIndex &index;
        int role;
    } call {this, index, role};
    if (m_dataWithValueFallback) {
        // The qualified call skips virtual dispatch. A plain data() would enter the override
        // again, reach the same callable and, through its fallback, recurse without end.
        const ValueFallback fallback = [&call] { return call.self->IdentityProxyModel::data(call.index, call.role); };
        return m_dataWithValueFallback(source, role, fallback);
    }
    if (m_dataWithRoleFallback) {
        // The cell is fixed and only the role is free, so a callable for Qt::DisplayRole can, for
        // example, build its text from Qt::EditRole of the same cell.
        const RoleFallback fallback = [&call](int otherRole) {
            return call.self->IdentityProxyModel::data(call.index, otherRole);
        };
        return m_dataWithRoleFallback(source, role, fallback);
    }
    // Expects an index of the source model, such as a sibling of the one the callable was given,
    // and maps it up to this proxy because the base's data() takes proxy indexes.
    const IndexFallback fallback = [&call](const QModelIndex &below, int otherRole) {
        return call.self->IdentityProxyModel::data(call.self->mapFromSource(below), otherRole);
    };
    // Reached when the other three are empty. The constructors therefore need a callable that is
    // not empty: calling an empty std::function throws std::bad_function_call.
    return m_dataWithIndexFallback(source, role, fallback);
}

// Column based

ColumnBasedDataModelDecorator::ColumnBasedDataModelDecorator(int column, const QSet<int> &forwardedRoles,
                                                             DataFunction data, QObject *parent)
    : DataModelDecorator(forwardedRoles, std::move(data), parent), m_column(column)
{
    // Runs after the base constructor and the initialization of m_column, so it can use the column
    // and overwrites any name the base has set.
    name();
}

ColumnBasedDataModelDecorator::ColumnBasedDataModelDecorator(int column, const QSet<int> &forwardedRoles,
                                                             DataWithRoleFallbackFunction data, QObject *parent)
    : DataModelDecorator(forwardedRoles, std::move(data), parent), m_column(column)
{
    name();
}

ColumnBasedDataModelDecorator::ColumnBasedDataModelDecorator(int column, const QSet<int> &forwardedRoles,
                                                             DataWithValueFallbackFunction data, QObject *parent)
    : DataModelDecorator(forwardedRoles, std::move(data), parent), m_column(column)
{
    name();
}

ColumnBasedDataModelDecorator::ColumnBasedDataModelDecorator(int column, DataFunction data, QObject *parent)
    : DataModelDecorator(std::move(data), parent), m_column(column)
{
    name();
}

ColumnBasedDataModelDecorator::ColumnBasedDataModelDecorator(int column, DataWithRoleFallbackFunction data,
                                                             QObject *parent)
    : DataModelDecorator(std::move(data), parent), m_column(column)
{
    name();
}

ColumnBasedDataModelDecorator::ColumnBasedDataModelDecorator(int column, DataWithValueFallbackFunction data,
                                                             QObject *parent)
    : DataModelDecorator(std::move(data), parent), m_column(column)
{
    name();
}

void ColumnBasedDataModelDecorator::name()
{
    // arg fills the lowest marker still left, so the type name has to come first and the column
    // second.
    setObjectName(kColumnFormat.arg(readableTypeName(typeid(ColumnBasedDataModelDecorator))).arg(m_column));
}

QVariant ColumnBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    // An invalid index reports column -1, so for a decorated column of 0 or more it takes the path
    // to the model below.
    if (index.column() == m_column)
        return decoratedData(index, role);
    return IdentityProxyModel::data(index, role);
}

bool ColumnBasedDataModelDecorator::passesDataOn(int column, int role) const
{
    // With column 2 and the default role set, (1, Qt::DisplayRole) is true by the first test, (2,
    // Qt::UserRole) is true by the second, and (2, Qt::DisplayRole) is false.
    return column != m_column || DataModelDecorator::passesDataOn(column, role);
}

// Role based

RoleBasedDataModelDecorator::RoleBasedDataModelDecorator(int role, const QSet<int> &forwardedRoles, DataFunction data,
                                                         QObject *parent)
    : DataModelDecorator(forwardedRoles, std::move(data), parent), m_role(role)
{
    name();
}

RoleBasedDataModelDecorator::RoleBasedDataModelDecorator(int role, const QSet<int> &forwardedRoles,
                                                         DataWithRoleFallbackFunction data, QObject *parent)
    : DataModelDecorator(forwardedRoles, std::move(data), parent), m_role(role)
{
    name();
}

RoleBasedDataModelDecorator::RoleBasedDataModelDecorator(int role, const QSet<int> &forwardedRoles,
                                                         DataWithValueFallbackFunction data, QObject *parent)
    : DataModelDecorator(forwardedRoles, std::move(data), parent), m_role(role)
{
    name();
}

RoleBasedDataModelDecorator::RoleBasedDataModelDecorator(int role, DataFunction data, QObject *parent)
    : DataModelDecorator(std::move(data), parent), m_role(role)
{
    name();
}

RoleBasedDataModelDecorator::RoleBasedDataModelDecorator(int role, DataWithRoleFallbackFunction data, QObject *parent)
    : DataModelDecorator(std::move(data), parent), m_role(role)
{
    name();
}

RoleBasedDataModelDecorator::RoleBasedDataModelDecorator(int role, DataWithValueFallbackFunction data, QObject *parent)
    : DataModelDecorator(std::move(data), parent), m_role(role)
{
    name();
}

void RoleBasedDataModelDecorator::name()
{
    setObjectName(kRoleFormat.arg(readableTypeName(typeid(RoleBasedDataModelDecorator))).arg(m_role));
}

QVariant RoleBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    // The column plays no part, so a callable that should treat columns differently has to look at
    // the index itself.
    if (role == m_role)
        return decoratedData(index, role);
    return IdentityProxyModel::data(index, role);
}

bool RoleBasedDataModelDecorator::passesDataOn(int column, int role) const
{
    // Forwarding wins over m_role: if m_role is also in the forwarded set, the second test is true
    // and the callable is never asked.
    return role != m_role || DataModelDecorator::passesDataOn(column, role);
}

// Column and role based

ColumnAndRoleBasedDataModelDecorator::ColumnAndRoleBasedDataModelDecorator(int column, int role, DataFunction data,
                                                                           QObject *parent)
    : DataModelDecorator(std::move(data), parent), m_column(column), m_role(role)
{
    name();
}

ColumnAndRoleBasedDataModelDecorator::ColumnAndRoleBasedDataModelDecorator(int column, int role,
                                                                           DataWithRoleFallbackFunction data,
                                                                           QObject *parent)
    : DataModelDecorator(std::move(data), parent), m_column(column), m_role(role)
{
    name();
}

ColumnAndRoleBasedDataModelDecorator::ColumnAndRoleBasedDataModelDecorator(int column, int role,
                                                                           DataWithValueFallbackFunction data,
                                                                           QObject *parent)
    : DataModelDecorator(std::move(data), parent), m_column(column), m_role(role)
{
    name();
}

void ColumnAndRoleBasedDataModelDecorator::name()
{
    setObjectName(kColumnAndRoleFormat.arg(readableTypeName(typeid(ColumnAndRoleBasedDataModelDecorator)))
                      .arg(m_column)
                      .arg(m_role));
}

QVariant ColumnAndRoleBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    // Both must match. For column 2 and Qt::DisplayRole, the tooltip of column 2 and the text of
    // column 1 are both read from the model below.
    if (role == m_role && index.column() == m_column)
        return decoratedData(index, role);
    return IdentityProxyModel::data(index, role);
}

bool ColumnAndRoleBasedDataModelDecorator::passesDataOn(int column, int role) const
{
    // The exact opposite of the test in data(), followed by the forwarded roles. For column 2 and
    // Qt::DisplayRole, only that one pair gives false.
    return role != m_role || column != m_column || DataModelDecorator::passesDataOn(column, role);
}
