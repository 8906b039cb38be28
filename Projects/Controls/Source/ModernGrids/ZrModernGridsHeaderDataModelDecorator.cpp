/*
 * Replaces header data of one orientation by a callable, for a whole header or narrowed to a
 * section, a role or both. Each subclass's headerData tests only its own section or role and then
 * calls the shared decoratedHeaderData, which tests the orientation and picks the callable.
 * Whatever fails a test is answered by the source through IdentityProxyModel::headerData. Cell
 * data is left alone throughout.
 */
#include "ZrModernGridsHeaderDataModelDecorator.h"

namespace {

// The placeholders are filled by chained arg() calls, lowest number first, so the type name has to
// come before the numbers. Section 3 gives "class
// ZrModernGrids::SectionBasedHeaderDataModelDecorator (Column: 3)".
const QString kSectionFormat = QStringLiteral("%1 (Column: %2)");
const QString kRoleFormat = QStringLiteral("%1 (Role: %2)");
const QString kSectionAndRoleFormat = QStringLiteral("%1 (Column: %2, Role: %3)");

} // namespace

using namespace ZrModernGrids;

// Sets only m_headerData, which is how decoratedHeaderData later tells the two kinds of callable
// apart. A lambda taking two ints selects this constructor, one that also takes the fallback
// selects the other.
HeaderDataModelDecorator::HeaderDataModelDecorator(Qt::Orientation orientation, HeaderFunction headerData,
                                                   QObject *parent)
    : IdentityProxyModel(parent), m_orientation(orientation), m_headerData(std::move(headerData))
{
    // The decorators here have no Q_OBJECT of their own, so metaObject()->className() would report
    // the base class; typeid names the real one. A subclass constructor runs later and overwrites
    // this name.
    setObjectName(readableTypeName(typeid(HeaderDataModelDecorator)));
}

// Leaves m_headerData empty, so the three-argument callable is used. It must not be empty itself,
// or the first matching request throws std::bad_function_call.
HeaderDataModelDecorator::HeaderDataModelDecorator(Qt::Orientation orientation, HeaderWithFallbackFunction headerData,
                                                   QObject *parent)
    : IdentityProxyModel(parent), m_orientation(orientation), m_headerDataWithFallback(std::move(headerData))
{
    setObjectName(readableTypeName(typeid(HeaderDataModelDecorator)));
}

HeaderDataModelDecorator::~HeaderDataModelDecorator() = default;

QVariant HeaderDataModelDecorator::headerData(int section, Qt::Orientation orientation, int role) const
{
    return decoratedHeaderData(section, orientation, role);
}

QVariant HeaderDataModelDecorator::decoratedHeaderData(int section, Qt::Orientation orientation, int role) const
{
    // Subclasses don't check the orientation, so this test keeps a horizontal decorator from
    // answering for the row header.
    if (orientation != m_orientation)
        return IdentityProxyModel::headerData(section, orientation, role);
    if (m_headerData)
        return m_headerData(section, role);
    // The call is qualified on purpose: a virtual headerData would come straight back to the
    // callable and recurse without end. The lambda holds this and is passed by reference to a
    // local, so the callable should use it during the call and not keep it.
    const std::function<QVariant()> fallback = [this, section, orientation, role] {
        return IdentityProxyModel::headerData(section, orientation, role);
    };
    return m_headerDataWithFallback(section, role, fallback);
}

SectionBasedHeaderDataModelDecorator::SectionBasedHeaderDataModelDecorator(int section, Qt::Orientation orientation,
                                                                           HeaderFunction headerData, QObject *parent)
    : HeaderDataModelDecorator(orientation, std::move(headerData), parent), m_section(section)
{
    setObjectName(kSectionFormat.arg(readableTypeName(typeid(SectionBasedHeaderDataModelDecorator))).arg(section));
}

SectionBasedHeaderDataModelDecorator::SectionBasedHeaderDataModelDecorator(int section, Qt::Orientation orientation,
                                                                           HeaderWithFallbackFunction headerData,
                                                                           QObject *parent)
    : HeaderDataModelDecorator(orientation, std::move(headerData), parent), m_section(section)
{
    setObjectName(kSectionFormat.arg(readableTypeName(typeid(SectionBasedHeaderDataModelDecorator))).arg(section));
}

// The callable sees every role of its section. With m_section 2 and a horizontal decorator,
// vertical section 2 passes this test too, but decoratedHeaderData then hands it to the source.
QVariant SectionBasedHeaderDataModelDecorator::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == m_section)
        return decoratedHeaderData(section, orientation, role);
    return IdentityProxyModel::headerData(section, orientation, role);
}

RoleBasedHeaderDataModelDecorator::RoleBasedHeaderDataModelDecorator(int role, Qt::Orientation orientation,
                                                                     HeaderFunction headerData, QObject *parent)
    : HeaderDataModelDecorator(orientation, std::move(headerData), parent), m_role(role)
{
    setObjectName(kRoleFormat.arg(readableTypeName(typeid(RoleBasedHeaderDataModelDecorator))).arg(role));
}

RoleBasedHeaderDataModelDecorator::RoleBasedHeaderDataModelDecorator(int role, Qt::Orientation orientation,
                                                                     HeaderWithFallbackFunction headerData,
                                                                     QObject *parent)
    : HeaderDataModelDecorator(orientation, std::move(headerData), parent), m_role(role)
{
    setObjectName(kRoleFormat.arg(readableTypeName(typeid(RoleBasedHeaderDataModelDecorator))).arg(role));
}

// The callable answers this role for all sections of the orientation and gets the section number
// to tell them apart.
QVariant RoleBasedHeaderDataModelDecorator::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == m_role)
        return decoratedHeaderData(section, orientation, role);
    return IdentityProxyModel::headerData(section, orientation, role);
}

SectionAndRoleBasedHeaderDataModelDecorator::SectionAndRoleBasedHeaderDataModelDecorator(
    int section, int role, Qt::Orientation orientation, HeaderFunction headerData, QObject *parent)
    : HeaderDataModelDecorator(orientation, std::move(headerData), parent), m_role(role), m_section(section)
{
    setObjectName(kSectionAndRoleFormat.arg(readableTypeName(typeid(SectionAndRoleBasedHeaderDataModelDecorator)))
                      .arg(section)
                      .arg(role));
}

// Callers give section before role, while the members are declared and initialised role first;
// both are ints, so a swap would compile unnoticed.
SectionAndRoleBasedHeaderDataModelDecorator::SectionAndRoleBasedHeaderDataModelDecorator(
    int section, int role, Qt::Orientation orientation, HeaderWithFallbackFunction headerData, QObject *parent)
    : HeaderDataModelDecorator(orientation, std::move(headerData), parent), m_role(role), m_section(section)
{
    setObjectName(kSectionAndRoleFormat.arg(readableTypeName(typeid(SectionAndRoleBasedHeaderDataModelDecorator)))
                      .arg(section)
                      .arg(role));
}

QVariant SectionAndRoleBasedHeaderDataModelDecorator::headerData(int section, Qt::Orientation orientation,
                                                                 int role) const
{
    // Both must match; the same section under another role still shows the source's value.
    if (role == m_role && section == m_section)
        return decoratedHeaderData(section, orientation, role);
    return IdentityProxyModel::headerData(section, orientation, role);
}

// Only headerData is overridden in these classes, so cells are the source's in any column and
// role, and callers may skip this layer when reading them.
bool HeaderDataModelDecorator::passesDataOn(int, int) const
{
    return true;
}
