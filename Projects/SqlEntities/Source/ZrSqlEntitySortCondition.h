#pragma once

#include <Qt>

// The field to order a select by, and the direction.
struct ZrSqlEntitySortCondition
{
    ZrSqlEntitySortCondition(int aFieldId, Qt::SortOrder aOrder)
        : fieldId(aFieldId), order(aOrder)
    {
    }

    int fieldId;
    Qt::SortOrder order;
};
