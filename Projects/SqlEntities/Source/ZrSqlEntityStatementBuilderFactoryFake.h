/*
 * Lets code that asks a factory for builders be given a chosen one, typically one with preset
 * texts, in place of one made for the structure.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityStatementBuilderFactory.h"

// A factory that hands out one preset builder for every structure.
class ZRSQLENTITIES_EXPORT ZrSqlEntityStatementBuilderFactoryFake : public ZrSqlEntityStatementBuilderFactory
{
public:
    explicit ZrSqlEntityStatementBuilderFactoryFake(const std::shared_ptr<const ZrSqlEntityStatementBuilder> &aBuilder);
    ZrSqlEntityStatementBuilderFactoryFake(const ZrSqlEntityStatementBuilderFactoryFake &) = default;
    ~ZrSqlEntityStatementBuilderFactoryFake() override;

    std::shared_ptr<const ZrSqlEntityStatementBuilder>
    forStructureWithoutAliases(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure) const override;
    std::shared_ptr<const ZrSqlEntityStatementBuilder>
    forStructureWithAliases(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                            const std::shared_ptr<ZrUniqueSqlAliases> &aAliases) const override;

private:
    // Shared by this factory, its copies and whoever received it. Because it is const, receivers
    // cannot change it for each other.
    std::shared_ptr<const ZrSqlEntityStatementBuilder> builder;
};
