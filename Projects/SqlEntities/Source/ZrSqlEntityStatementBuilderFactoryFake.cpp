/*
 * Answers both factory methods with the builder given at construction, whatever structure is asked
 * for.
 */
#include "ZrSqlEntityStatementBuilderFactoryFake.h"

ZrSqlEntityStatementBuilderFactoryFake::ZrSqlEntityStatementBuilderFactoryFake(
    const std::shared_ptr<const ZrSqlEntityStatementBuilder> &aBuilder)
    : builder(aBuilder)
{
}

ZrSqlEntityStatementBuilderFactoryFake::~ZrSqlEntityStatementBuilderFactoryFake() = default;

std::shared_ptr<const ZrSqlEntityStatementBuilder>
ZrSqlEntityStatementBuilderFactoryFake::forStructureWithoutAliases(const std::shared_ptr<const ZrSqlEntityStructure> &) const
{
    // The same object each time, not a new builder per call.
    return builder;
}

std::shared_ptr<const ZrSqlEntityStatementBuilder> ZrSqlEntityStatementBuilderFactoryFake::forStructureWithAliases(
    const std::shared_ptr<const ZrSqlEntityStructure> &, const std::shared_ptr<ZrUniqueSqlAliases> &) const
{
    // aAliases is left untouched, so no alias is drawn from it and a shared source does not
    // advance.
    return builder;
}
