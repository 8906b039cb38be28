/*
 * Returns stored SQL texts in place of built ones. Conditions, field ids and sort order are
 * ignored, so an unknown field id raises no error here and the texts stay the same from call to
 * call.
 */
#include "ZrSqlEntityStatementBuilderFake.h"

// Four parameters of one type follow each other, so a swapped pair compiles; the order is select,
// update, insert, remove.
ZrSqlEntityStatementBuilderFake::ZrSqlEntityStatementBuilderFake(const QString &aSelectForManySql,
                                                                 const QString &aUpdateSql, const QString &aInsertSql,
                                                                 const QString &aRemoveSql)
    : selectForManySql(aSelectForManySql), updateSql(aUpdateSql), insertSql(aInsertSql), removeSql(aRemoveSql)
{
}

ZrSqlEntityStatementBuilderFake::~ZrSqlEntityStatementBuilderFake() = default;

QString ZrSqlEntityStatementBuilderFake::selectForMany(const ZrSqlEntityFieldConditions &,
                                                       const std::optional<ZrSqlEntitySortCondition> &) const
{
    return selectForManySql;
}

QString ZrSqlEntityStatementBuilderFake::update(const ZrSqlEntityFieldConditions &, const QList<int> &) const
{
    return updateSql;
}

QString ZrSqlEntityStatementBuilderFake::insert(const QList<int> &) const
{
    return insertSql;
}

QString ZrSqlEntityStatementBuilderFake::remove(const ZrSqlEntityFieldConditions &) const
{
    return removeSql;
}
