#pragma once

#include "ZrSqlEntitiesExport.h"

#include <memory>

class ZrSqlEntityStatementBuilder;
class ZrSqlEntityStructure;
class ZrUniqueSqlAliases;

class ZRSQLENTITIES_EXPORT ZrSqlEntityStatementBuilderFactory
{
public:
    ZrSqlEntityStatementBuilderFactory() = default;
    ZrSqlEntityStatementBuilderFactory(const ZrSqlEntityStatementBuilderFactory &) = default;
    ZrSqlEntityStatementBuilderFactory &operator=(const ZrSqlEntityStatementBuilderFactory &) = default;
    virtual ~ZrSqlEntityStatementBuilderFactory() {}

    // A builder with aliases of its own, starting at "a0".
    virtual std::shared_ptr<const ZrSqlEntityStatementBuilder>
    forStructureWithoutAliases(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure) const = 0;
    // A builder that draws its aliases from aAliases, which others may share.
    virtual std::shared_ptr<const ZrSqlEntityStatementBuilder>
    forStructureWithAliases(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                            const std::shared_ptr<ZrUniqueSqlAliases> &aAliases) const = 0;
};
