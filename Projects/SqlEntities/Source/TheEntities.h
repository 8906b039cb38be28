#pragma once

#include "TheEntity.h"
#include "ZrSqlEntitiesExport.h"

// The same fluent WHERE description, named for selects of many rows.
class ZRSQLENTITIES_EXPORT TheEntities : public TheEntity
{
public:
    TheEntities() = default;
    TheEntities(const TheEntities &) = default;
    TheEntities(TheEntities &&) = default;
};
