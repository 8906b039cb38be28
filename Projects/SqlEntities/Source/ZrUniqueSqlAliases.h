#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

// Hands out table aliases for the SELECT of the statement builder.
class ZRSQLENTITIES_EXPORT ZrUniqueSqlAliases
{
public:
    ZrUniqueSqlAliases() = default;
    ZrUniqueSqlAliases(const ZrUniqueSqlAliases &) = default;
    ZrUniqueSqlAliases &operator=(const ZrUniqueSqlAliases &) = default;
    virtual ~ZrUniqueSqlAliases() {}

    virtual QString next() = 0;
};
