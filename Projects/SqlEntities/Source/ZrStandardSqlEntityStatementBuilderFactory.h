/*
 * Lets callers obtain statement builders through the abstract factory interface without naming the
 * concrete builder class. The factory has no data members, so copies are interchangeable and its
 * methods can be const.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityStatementBuilderFactory.h"

class ZRSQLENTITIES_EXPORT ZrStandardSqlEntityStatementBuilderFactory : public ZrSqlEntityStatementBuilderFactory
{
public:
    ZrStandardSqlEntityStatementBuilderFactory() = default;
    ZrStandardSqlEntityStatementBuilderFactory(const ZrStandardSqlEntityStatementBuilderFactory &) = default;
    ZrStandardSqlEntityStatementBuilderFactory(ZrStandardSqlEntityStatementBuilderFactory &&) = default;
    ZrStandardSqlEntityStatementBuilderFactory &operator=(const ZrStandardSqlEntityStatementBuilderFactory &) = default;
    ZrStandardSqlEntityStatementBuilderFactory &operator=(ZrStandardSqlEntityStatementBuilderFactory &&) = default;
    ~ZrStandardSqlEntityStatementBuilderFactory() override;

    /* Each builder made here numbers its aliases from a0, so texts of two such builders can
       contain the same alias. */
    std::shared_ptr<const ZrSqlEntityStatementBuilder>
    forStructureWithoutAliases(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure) const override;
    std::shared_ptr<const ZrSqlEntityStatementBuilder>
    forStructureWithAliases(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                            const std::shared_ptr<ZrUniqueSqlAliases> &aAliases) const override;
};
