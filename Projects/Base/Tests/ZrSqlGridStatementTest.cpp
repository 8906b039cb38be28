/*
 * Checks how a grid statement assembles its SQL and its parameters. Search and deleted conditions
 * are appended in parentheses, with "where" or "and" depending on whether the query has a WHERE at
 * its top level, and the parameter list follows the order of the conditions. Texts and lists are
 * compared without a database.
 */
#include "ZrSqlGridStatement.h"

#include <gtest/gtest.h>

// A "where" counts only outside parentheses, quotes and comments and as a whole word, so
// nowhere_flag is no match. Taking an inner one for the outer would append "and" to a query
// without WHERE, which is invalid SQL.
TEST(ZrSqlGridStatementTest, ConditionsGoAfterTheTopLevelWhere)
{
    struct Case
    {
        const char *sql;
        const char *expected;
    };
    // The search condition "x = ?" on each text.
    const Case cases[] = {
        {"select id from t", "select id from t  where (x = ?)"},
        {"select id from t where id in (select x from u where y = 1)",
         "select id from t where id in (select x from u where y = 1)  and (x = ?)"},
        {"select id, (select max(x) from u where u.t = t.id) from t",
         "select id, (select max(x) from u where u.t = t.id) from t  where (x = ?)"},
        // A top-level WHERE between two sub-selects.
        {"select id, (select max(x) from u where u.t = t.id) from t where id in (select y from v)",
         "select id, (select max(x) from u where u.t = t.id) from t where id in (select y from v)  and (x = ?)"},
        // Nested sub-selects, names holding the word, quoted texts and comments.
        {"select id, (select max(x) from u where u.z in (select z from w where w.a = 1)) from t",
         "select id, (select max(x) from u where u.z in (select z from w where w.a = 1)) from t  where (x = ?)"},
        {"select id, nowhere_flag, where_used from t", "select id, nowhere_flag, where_used from t  where (x = ?)"},
        {"select id, 'a where ''b''' from t", "select id, 'a where ''b''' from t  where (x = ?)"},
        {"select id, \"WHERE\" from t /* where */", "select id, \"WHERE\" from t /* where */  where (x = ?)"},
        {"select id -- where\nfrom t", "select id -- where\nfrom t  where (x = ?)"},
        {"SELECT id FROM t\nWHERE a = 1", "SELECT id FROM t\nWHERE a = 1  and (x = ?)"},
        {"select id from t where (a = 1 or b = 2)", "select id from t where (a = 1 or b = 2)  and (x = ?)"},
        {"select id from t where a = 1 and b in ( SELECT b from v", "select id from t where a = 1 and b in ( SELECT b from v  and (x = ?)"},
    };
    // In the last case the parenthesis stays open, but the WHERE before it is at the top level, so
    // "and" is still right.
    for (const Case &c : cases) {
        ZrSqlGridStatement statement;
        statement.sql = QString::fromLatin1(c.sql);
        statement.searchCondition = QStringLiteral("x = ?");
        // The comparison is exact, including the two blanks before the joining word.
        EXPECT_EQ(statement.statementSql(), QString::fromLatin1(c.expected)) << c.sql;
    }
}

TEST(ZrSqlGridStatementTest, ParametersFollowTheConditionsThatAreSet)
{
    ZrSqlGridStatement statement;
    statement.sql = QStringLiteral("select id from t where a = ?");
    // One placeholder and no value: the counts have to agree.
    EXPECT_FALSE(statement.isValid());
    statement.parameters << ZrSqlVariant(1);
    EXPECT_TRUE(statement.isValid());
    statement.searchParameters << ZrSqlVariant(QStringLiteral("12"));
    statement.deletedCondition = QStringLiteral("(d is null or d = ?)");
    statement.deletedParameters << ZrSqlVariant(QStringLiteral("it's"));
    // A search parameter without its condition is left out.
    EXPECT_EQ(statement.statementParameters(),
              ZrSqlVariantList() << ZrSqlVariant(1) << ZrSqlVariant(QStringLiteral("it's")));
    // The condition brings its own parentheses and still gets the added pair, which keeps its "or"
    // from mixing with the conditions before it.
    EXPECT_EQ(statement.statementSql(), QStringLiteral("select id from t where a = ?  and ((d is null or d = ?))"));

    statement.searchCondition = QStringLiteral("n containing ?");
    EXPECT_EQ(statement.statementSql(),
              QStringLiteral("select id from t where a = ?  and (n containing ?)  and ((d is null or d = ?))"));
    // Placeholders are filled by position, so once its condition is set the search value moves in
    // between the statement's own value and the deleted one.
    EXPECT_EQ(statement.statementParameters(), ZrSqlVariantList() << ZrSqlVariant(1) << ZrSqlVariant(QStringLiteral("12"))
                                                                  << ZrSqlVariant(QStringLiteral("it's")));
    statement.sql.clear();
    statement.parameters = ZrSqlVariantList();
    // No placeholders and no values would agree, but an empty text is not valid.
    EXPECT_FALSE(statement.isValid());
}
