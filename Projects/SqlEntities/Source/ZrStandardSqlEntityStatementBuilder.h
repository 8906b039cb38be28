/*
 * Writes SQL text for one entity structure and executes nothing. Both members are fixed at
 * construction, yet a SELECT advances the alias source behind the const methods, so copies of a
 * builder go on counting together.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityStatementBuilder.h"

#include <memory>

class ZrSqlEntityStructure;
class ZrUniqueSqlAliases;

// SELECT with a LEFT JOIN per reachable one-to-one field, INSERT, UPDATE and DELETE; identifiers
// come from the structure and enter the text verbatim, values only as "?".
class ZRSQLENTITIES_EXPORT ZrStandardSqlEntityStatementBuilder : public ZrSqlEntityStatementBuilder
{
public:
    explicit ZrStandardSqlEntityStatementBuilder(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure);
    // For builders that must not repeat each other's aliases; aAliases is dereferenced by
    // selectForMany and must not be null.
    ZrStandardSqlEntityStatementBuilder(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                                        const std::shared_ptr<ZrUniqueSqlAliases> &aAliases);
    ZrStandardSqlEntityStatementBuilder(const ZrStandardSqlEntityStatementBuilder &) = default;
    ZrStandardSqlEntityStatementBuilder(ZrStandardSqlEntityStatementBuilder &&other);
    ~ZrStandardSqlEntityStatementBuilder() override;

    // Throws on an unknown condition or sort field, an empty table name or a structure without
    // fields.
    QString selectForMany(const ZrSqlEntityFieldConditions &aConditions,
                          const std::optional<ZrSqlEntitySortCondition> &aSort) const override;
    QString update(const ZrSqlEntityFieldConditions &aConditions, const QList<int> &aFieldIds) const override;
    QString insert(const QList<int> &aFieldIds) const override;
    QString remove(const ZrSqlEntityFieldConditions &aConditions) const override;

private:
    const std::shared_ptr<const ZrSqlEntityStructure> structure;
    const std::shared_ptr<ZrUniqueSqlAliases> aliases;
};
