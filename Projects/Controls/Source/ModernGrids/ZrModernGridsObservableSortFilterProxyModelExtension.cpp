/*
 * Passes reads and writes straight through to a sort/filter proxy, so what a getter returns is the
 * proxy's present state, even after someone changed the proxy directly. The two setters that
 * replace the filter expression do more: they compare first, then change the proxy, then emit.
 * Signals therefore go out when the proxy already holds the new filter, and a receiver that reads
 * back sees it. The other setters emit nothing from here.
 */
#include "ZrModernGridsObservableSortFilterProxyModelExtension.h"

#include <QSortFilterProxyModel>

using namespace ZrModernGrids;

ObservableSortFilterProxyModelExtension::ObservableSortFilterProxyModelExtension(QSortFilterProxyModel *proxy,
                                                                                 QObject *parent)
    : QObject(parent), m_proxy(proxy)
{
}

ObservableSortFilterProxyModelExtension::~ObservableSortFilterProxyModelExtension() = default;

bool ObservableSortFilterProxyModelExtension::dynamicSortFilter() const
{
    return m_proxy->dynamicSortFilter();
}

Qt::CaseSensitivity ObservableSortFilterProxyModelExtension::filterCaseSensitivity() const
{
    return m_proxy->filterCaseSensitivity();
}

int ObservableSortFilterProxyModelExtension::filterKeyColumn() const
{
    return m_proxy->filterKeyColumn();
}

QRegExp ObservableSortFilterProxyModelExtension::filterRegExp() const
{
    return m_proxy->filterRegExp();
}

int ObservableSortFilterProxyModelExtension::filterRole() const
{
    return m_proxy->filterRole();
}

bool ObservableSortFilterProxyModelExtension::isSortLocaleAware() const
{
    return m_proxy->isSortLocaleAware();
}

Qt::CaseSensitivity ObservableSortFilterProxyModelExtension::sortCaseSensitivity() const
{
    return m_proxy->sortCaseSensitivity();
}

int ObservableSortFilterProxyModelExtension::sortRole() const
{
    return m_proxy->sortRole();
}

int ObservableSortFilterProxyModelExtension::sortColumn() const
{
    return m_proxy->sortColumn();
}

Qt::SortOrder ObservableSortFilterProxyModelExtension::sortOrder() const
{
    return m_proxy->sortOrder();
}

// Worked out from the proxy at the time of the call, so it cannot drift from the expression in
// use.
bool ObservableSortFilterProxyModelExtension::filterActive() const
{
    return !m_proxy->filterRegExp().isEmpty();
}

void ObservableSortFilterProxyModelExtension::setDynamicSortFilter(bool enable)
{
    m_proxy->setDynamicSortFilter(enable);
}

void ObservableSortFilterProxyModelExtension::setFilterRole(int role)
{
    m_proxy->setFilterRole(role);
}

void ObservableSortFilterProxyModelExtension::setSortCaseSensitivity(Qt::CaseSensitivity cs)
{
    m_proxy->setSortCaseSensitivity(cs);
}

void ObservableSortFilterProxyModelExtension::setSortLocaleAware(bool on)
{
    m_proxy->setSortLocaleAware(on);
}

void ObservableSortFilterProxyModelExtension::setSortRole(int role)
{
    m_proxy->setSortRole(role);
}

void ObservableSortFilterProxyModelExtension::setFilterKeyColumn(int column)
{
    m_proxy->setFilterKeyColumn(column);
}

// The value set here also enters the expression that setFilterFixedString builds for its
// comparison.
void ObservableSortFilterProxyModelExtension::setFilterCaseSensitivity(Qt::CaseSensitivity cs)
{
    m_proxy->setFilterCaseSensitivity(cs);
}

void ObservableSortFilterProxyModelExtension::setFilterRegExp(const QRegExp &regExp)
{
    // Equality covers pattern, syntax and case sensitivity, so the same pattern with another case
    // setting still counts as a change. An equal expression ends here, which also stops two
    // objects bound to each other from signalling in a loop.
    if (regExp == m_proxy->filterRegExp())
        return;
    m_proxy->setFilterRegExp(regExp);
    emit filterRegExpChanged(m_proxy->filterRegExp());
    // Sent with each applied change, not just when the state flips: going from "a" to "ab"
    // announces true again.
    emit filterActiveChanged(filterActive());
}

void ObservableSortFilterProxyModelExtension::setFilterFixedString(const QString &fixedString)
{
    // What the proxy's own setFilterFixedString would make of the text.
    const QRegExp wanted(fixedString, m_proxy->filterCaseSensitivity(), QRegExp::FixedString);
    // An expression with the same pattern but another syntax is not equal to the wanted one and is
    // replaced.
    if (wanted == m_proxy->filterRegExp())
        return;
    m_proxy->setFilterFixedString(fixedString);
    emit filterRegExpChanged(m_proxy->filterRegExp());
    // Carries the plain text, which setFilterRegExp has no counterpart for; a listener that needs
    // both kinds of change has to use filterRegExpChanged.
    emit filterFixedStringChanged(fixedString);
    emit filterActiveChanged(filterActive());
}
