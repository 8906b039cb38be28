#pragma once

#include "ZrCoreExport.h"

#include <Qt>

#include <optional>

// The attribute a data source sorts its items by, and the direction.
class ZRCORE_EXPORT ZrAttributeSortOrder
{
public:
    ZrAttributeSortOrder(int attribute = 0, Qt::SortOrder sortOrder = Qt::AscendingOrder);

    int attribute() const;
    Qt::SortOrder sortOrder() const;

    bool operator==(const ZrAttributeSortOrder &other) const;

private:
    int m_attribute;
    Qt::SortOrder m_sortOrder;
};

ZRCORE_EXPORT bool operator==(const std::optional<ZrAttributeSortOrder> &left,
                              const std::optional<ZrAttributeSortOrder> &right);
