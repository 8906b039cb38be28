/*
 * Pairs an attribute number with a sort direction, both fixed at construction, and compares such
 * pairs even when either may be absent.
 */
#include "ZrAttributeSortOrder.h"

ZrAttributeSortOrder::ZrAttributeSortOrder(int attribute, Qt::SortOrder sortOrder)
    : m_attribute(attribute)
    , m_sortOrder(sortOrder)
{
}

int ZrAttributeSortOrder::attribute() const
{
    return m_attribute;
}

Qt::SortOrder ZrAttributeSortOrder::sortOrder() const
{
    return m_sortOrder;
}

bool ZrAttributeSortOrder::operator==(const ZrAttributeSortOrder &other) const
{
    return m_attribute == other.m_attribute && m_sortOrder == other.m_sortOrder;
}

bool operator==(const std::optional<ZrAttributeSortOrder> &left,
                const std::optional<ZrAttributeSortOrder> &right)
{
    // Reading an empty optional is undefined, so absence is settled first: two empty sides are
    // equal, one is not.
    if (!left || !right)
        return !left && !right;
    return *left == *right;
}
