/*
 * Makes a new statement builder on each call and keeps no state. The two methods differ only in
 * whether the builder starts its own alias counter or draws from the caller's.
 */
#include "ZrStandardSqlEntityStatementBuilderFactory.h"

#include "ZrStandardSqlEntityStatementBuilder.h"

ZrStandardSqlEntityStatementBuilderFactory::~ZrStandardSqlEntityStatementBuilderFactory() = default;

std::shared_ptr<const ZrSqlEntityStatementBuilder> ZrStandardSqlEntityStatementBuilderFactory::forStructureWithoutAliases(
    const std::shared_ptr<const ZrSqlEntityStructure> &aStructure) const
{
    return std::make_shared<const ZrStandardSqlEntityStatementBuilder>(aStructure);
}

// Builders made with the same aAliases continue one numbering.
std::shared_ptr<const ZrSqlEntityStatementBuilder> ZrStandardSqlEntityStatementBuilderFactory::forStructureWithAliases(
    const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
    const std::shared_ptr<ZrUniqueSqlAliases> &aAliases) const
{
    return std::make_shared<const ZrStandardSqlEntityStatementBuilder>(aStructure, aAliases);
}
