/*
 * Supplies known statement texts to code that needs a builder, so its behaviour can be followed
 * without a structure or real SQL.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityStatementBuilder.h"

// A statement builder that gives four preset texts and checks nothing.
class ZRSQLENTITIES_EXPORT ZrSqlEntityStatementBuilderFake : public ZrSqlEntityStatementBuilder
{
public:
    // With all defaults this is also the default constructor; explicit keeps a lone QString from
    // turning into a builder unnoticed. Given one text, it answers selectForMany with that and the
    // other three methods with a null QString.
    explicit ZrSqlEntityStatementBuilderFake(const QString &aSelectForManySql = QString(),
                                             const QString &aUpdateSql = QString(),
                                             const QString &aInsertSql = QString(),
                                             const QString &aRemoveSql = QString());
    ZrSqlEntityStatementBuilderFake(const ZrSqlEntityStatementBuilderFake &) = default;
    ZrSqlEntityStatementBuilderFake(ZrSqlEntityStatementBuilderFake &&) = default;
    ~ZrSqlEntityStatementBuilderFake() override;

    QString selectForMany(const ZrSqlEntityFieldConditions &aConditions,
                          const std::optional<ZrSqlEntitySortCondition> &aSort) const override;
    QString update(const ZrSqlEntityFieldConditions &aConditions, const QList<int> &aFieldIds) const override;
    QString insert(const QList<int> &aFieldIds) const override;
    QString remove(const ZrSqlEntityFieldConditions &aConditions) const override;

private:
    QString selectForManySql;
    QString updateSql;
    QString insertSql;
    QString removeSql;
};
