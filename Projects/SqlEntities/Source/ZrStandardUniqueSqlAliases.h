/*
 * Supplies table aliases that do not repeat within one object, by counting upwards and never
 * resetting.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrUniqueSqlAliases.h"

#include <QtGlobal>

// "a0", "a1", "a2", ...
class ZRSQLENTITIES_EXPORT ZrStandardUniqueSqlAliases : public ZrUniqueSqlAliases
{
public:
    ZrStandardUniqueSqlAliases() = default;
    // A copy takes over the count, so both objects then hand out the same aliases.
    ZrStandardUniqueSqlAliases(const ZrStandardUniqueSqlAliases &) = default;
    ZrStandardUniqueSqlAliases(ZrStandardUniqueSqlAliases &&) = default;
    ZrStandardUniqueSqlAliases &operator=(const ZrStandardUniqueSqlAliases &) = default;
    ZrStandardUniqueSqlAliases &operator=(ZrStandardUniqueSqlAliases &&) = default;
    ~ZrStandardUniqueSqlAliases() override;

    QString next() override;

private:
    qint64 counter = 0;
};
