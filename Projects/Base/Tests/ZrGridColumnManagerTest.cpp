/*
 * Tests ZrGridColumnManager, which reads the result columns of a prepared statement and adds a
 * hidden sort number column behind them, together with the column types ZrGridColumn and
 * ZrGridColumnInfo. A manager first gets a statement through gatherColumnInfo(); after that its
 * columns are addressed by stored index, while translate() and reversTranslate() convert from and
 * to the visible position. Statements and their transaction live in the fixture until TearDown().
 * The last two tests use plain column objects and need no database.
 */
#include "ZrBaseTestSupport.h"

#include "ZrGridColumnInfo.h"
#include "ZrGridColumnManager.h"
#include "ZrSqlConnections.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <QSignalSpy>

#include <memory>

namespace {

// Statements prepared on the fixture's data database.
class ZrGridColumnManagerTest : public ZrBaseTest::DatabaseTest
{
protected:
    // A fatal gtest failure leaves just the function it occurs in, so the state is checked after
    // both steps. Otherwise the setup would go on without a connection.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        connectData();
        if (HasFatalFailure())
            return;
        ZrSqlDatabase *database = GetDatabaseData();
        ASSERT_NE(database, nullptr);
        m_transaction = std::make_unique<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    }
    // Taken down in reverse order of use: the statements were built on the transaction, and the
    // transaction on the database that the base class provides.
    void TearDown() override
    {
        m_statements.clear();
        m_transaction.reset();
        DatabaseTest::TearDown();
    }

    // The pointer stays owned by the fixture and is valid until TearDown(). The vector stores
    // unique_ptr, so preparing further statements does not move the earlier ones.
    ZrSqlStatement *prepared(const QString &sql)
    {
        m_statements.push_back(std::make_unique<ZrSqlStatement>(*GetDatabaseData(), *m_transaction));
        m_statements.back()->prepareWaiting(sql);
        return m_statements.back().get();
    }

    // Runs over the stored columns, the hidden sort number column included. That is why a select
    // with two columns gives three entries, the last one empty.
    QStringList aliases(ZrGridColumnManager &manager)
    {
        QStringList result;
        for (int column = 0; column < manager.columns(); ++column)
            result << manager.info(column)->alias;
        return result;
    }

    // Declared before m_statements, so the statements are destroyed first even if TearDown() did
    // not release them.
    std::unique_ptr<ZrSqlTransaction> m_transaction;
    std::vector<std::unique_ptr<ZrSqlStatement>> m_statements;
};

} // namespace

TEST_F(ZrGridColumnManagerTest, AliasesOfTheSelectText)
{
    struct Case {
        const char *sql;
        QStringList aliases; // the sort number column's last
    } cases[] = {
        {"select a.id, a.text from sys_icons a", {"a", "a", ""}},
        {"select id, text from sys_icons", {"", "", ""}},
        {"select A.ID, A.Text from sys_icons a", {"a", "a", ""}},
        // The keyword in capitals: no aliases at all.
        {"SELECT a.id, a.text FROM sys_icons a", {"", "", ""}},
        {"  select a.id,\n   b.text\n from sys_icons a join sys_icons b on b.id = a.systemid", {"a", "b", ""}},
        // Names that contain the field, result aliases and a keyword written in capitals.
        {"select a.systemid, a.id as key_id FROM sys_icons a", {"a", "a", ""}},
        {"select x.id_main, x.id, x.pos from add_contact x", {"x", "x", "x", ""}},
        // Sub-selects, with table aliases of their own.
        {"select a.id, (select max(b.systemid) from sys_icons b) as top_sort, a.text from sys_icons a",
         {"a", "", "a", ""}},
        {"select a.id, (select b.systemid from sys_icons b where b.id = a.id) as sid from sys_icons a",
         {"a", "b", ""}},
        {"select a.id, (select count(*) from sys_icons c) as n from sys_icons a", {"a", "", ""}},
    };
    for (const Case &c : cases) {
        // A new manager for each case keeps the columns of the previous select out of the result.
        ZrGridColumnManager manager;
        ASSERT_TRUE(manager.gatherColumnInfo(prepared(QString::fromLatin1(c.sql))));
        EXPECT_EQ(aliases(manager), c.aliases) << c.sql;
    }
}

TEST_F(ZrGridColumnManagerTest, ColumnsVisibilityAndMultiMark)
{
    ZrGridColumnManager manager;
    // A null statement is refused, and the manager stays without a sort number column.
    EXPECT_FALSE(manager.gatherColumnInfo(nullptr));
    EXPECT_EQ(manager.sortNumberColumn(), -1);
    QSignalSpy gathered(&manager, &ZrGridColumnManager::columnsGathered);
    ZrSqlStatement *statement = prepared(QStringLiteral("select a.id, a.text as caption, a.systemid from sys_icons a"));
    ASSERT_TRUE(manager.gatherColumnInfo(statement));
    EXPECT_EQ(gathered.count(), 1);

    const ZrGridColumn *caption = manager.info(1);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->index, 1);
    EXPECT_EQ(caption->name, QStringLiteral("text"));
    EXPECT_EQ(caption->table, QStringLiteral("sys_icons"));
    EXPECT_EQ(caption->label, QStringLiteral("caption"));
    // The field is called text, but the select renames it. The identifier joins the table alias
    // with the label, not with the field name.
    EXPECT_EQ(caption->getIdentifier(), QStringLiteral("a.caption"));
    EXPECT_EQ(manager.info(0)->type, ZrSqlType::Integer);
    EXPECT_TRUE(manager.info(0)->queryColumn);

    // Three result columns and the hidden sort number column.
    EXPECT_EQ(manager.columns(), 4);
    EXPECT_EQ(manager.sortNumberColumn(), 3);
    EXPECT_FALSE(manager.info(3)->queryColumn);
    EXPECT_FALSE(manager.info(3)->isVisible());
    EXPECT_EQ(manager.visibleColumns(), 3);
    EXPECT_EQ(manager.translate(1), 1);
    // For a hidden column the answer is the number of visible columns before it: three for the
    // sort number column here, and 0 for column 0 once it is hidden below.
    EXPECT_EQ(manager.reversTranslate(3), 3);
    EXPECT_EQ(manager.info(4), nullptr);
    EXPECT_EQ(manager.info(-1), nullptr);
    // getInfo() answers an unknown index with an empty column, where info() returns null.
    EXPECT_TRUE(manager.getInfo(9).name.isEmpty());
    EXPECT_EQ(manager.getInfo(9).index, 0);

    // Multi mark behind the last visible column, one beyond the stored columns.
    QSignalSpy multiMark(&manager, &ZrGridColumnManager::multiMarkVisibilityChanged);
    manager.registerMultiMarkColumn(true);
    // Four columns are stored, 0 to 3, so the mark gets index 4 and appears at visible position 3.
    // When it is switched off, position 3 means the sort number column again.
    EXPECT_EQ(manager.translate(3), 4);
    EXPECT_EQ(manager.reversTranslate(4), 3);
    manager.registerMultiMarkColumn(false);
    EXPECT_EQ(manager.translate(3), 3);
    ASSERT_EQ(multiMark.count(), 2);
    EXPECT_TRUE(multiMark.at(0).at(0).toBool());
    EXPECT_FALSE(multiMark.at(1).at(0).toBool());

    // Hiding: the before, changed and after signals, even when nothing changes.
    QStringList order;
    QObject::connect(&manager, &ZrGridColumnManager::beforeVisibilityChanged, &manager,
                     [&](int column, bool visible) { order << QStringLiteral("before %1 %2").arg(column).arg(visible); });
    QObject::connect(&manager, &ZrGridColumnManager::columnVisibilityChanged, &manager,
                     [&](int column, bool visible) { order << QStringLiteral("changed %1 %2").arg(column).arg(visible); });
    QObject::connect(&manager, &ZrGridColumnManager::afterVisibilityChanged, &manager,
                     [&](int column, bool visible) { order << QStringLiteral("after %1 %2").arg(column).arg(visible); });
    manager.setVisible(0, false);
    manager.setVisible(0, false);
    // There is no column 7, so this call adds nothing: the six entries come from the two calls
    // before it.
    manager.setVisible(7, true);
    EXPECT_EQ(order, QStringList({"before 0 0", "changed 0 0", "after 0 0", "before 0 0", "changed 0 0", "after 0 0"}));
    // With column 0 hidden, stored columns 1 and 2 move up to the visible positions 0 and 1.
    EXPECT_EQ(manager.translate(0), 1);
    EXPECT_EQ(manager.reversTranslate(0), 0);
    EXPECT_EQ(manager.reversTranslate(2), 1);
    EXPECT_EQ(manager.visibleColumns(), 2);

    // The same SQL text again changes nothing.
    ASSERT_TRUE(manager.gatherColumnInfo(prepared(QStringLiteral("select a.id, a.text as caption, a.systemid from sys_icons a"))));
    EXPECT_EQ(gathered.count(), 1);
    // The statement object is new but its text is the same, so the columns are not rebuilt and
    // column 0 stays hidden.
    EXPECT_FALSE(manager.info(0)->isVisible());

    // Reverting shows every hidden column, the sort number column included.
    order.clear();
    manager.revertVisibilities();
    // Columns 1 and 2 were visible already and are not announced. The sort number column becomes
    // visible too, which makes four.
    EXPECT_EQ(order.filter(QStringLiteral("changed")), QStringList({"changed 0 1", "changed 3 1"}));
    EXPECT_EQ(manager.visibleColumns(), 4);
}

TEST_F(ZrGridColumnManagerTest, SortAndDeletedColumnsOutliveANewStatement)
{
    ZrGridColumnManager manager;
    EXPECT_TRUE(manager.isSortStartingByOne());
    EXPECT_EQ(manager.showDeletedColumn(), nullptr);
    EXPECT_EQ(manager.showDeletedSignTrue(), QStringLiteral("t"));
    EXPECT_EQ(manager.showDeletedSignFalse(), QStringLiteral("f"));
    ASSERT_TRUE(manager.gatherColumnInfo(prepared(QStringLiteral("select id, text, systemid from sys_icons"))));

    // Choosing a sort column hides it and hands its expression to the sort number column at 3 as
    // well. Columns 0 and 1 remain visible; column 1 has no expression and sorts by its name.
    manager.setSortColumn(2, QStringLiteral("coalesce(systemid, 0)"), false);
    EXPECT_EQ(manager.sortColumn(), 2);
    EXPECT_FALSE(manager.isSortStartingByOne());
    EXPECT_FALSE(manager.info(2)->isVisible());
    EXPECT_EQ(manager.info(2)->getSort(), QStringLiteral("coalesce(systemid, 0)"));
    EXPECT_EQ(manager.info(3)->getSort(), QStringLiteral("coalesce(systemid, 0)"));
    EXPECT_EQ(manager.info(1)->getSort(), QStringLiteral("text"));
    EXPECT_EQ(manager.visibleColumns(), 2);

    // The sign for false comes before the one for true in this call.
    manager.setShowDeletedColumn(1, QStringLiteral("N"), QStringLiteral("Y"));
    EXPECT_EQ(manager.showDeletedColumn(), manager.info(1));
    EXPECT_EQ(manager.showDeletedSignFalse(), QStringLiteral("N"));
    EXPECT_EQ(manager.showDeletedSignTrue(), QStringLiteral("Y"));

    // A new text rebuilds the columns; the sort and deleted settings stay.
    ASSERT_TRUE(manager.gatherColumnInfo(prepared(QStringLiteral("select id, text from sys_icons"))));
    // Two result columns and the sort number column are left, so index 2 now means the latter. The
    // number 2 is still kept as the sort column, but the expression set before is not put on the
    // rebuilt column.
    EXPECT_EQ(manager.columns(), 3);
    EXPECT_EQ(manager.visibleColumns(), 2);
    EXPECT_EQ(manager.sortColumn(), 2);
    EXPECT_FALSE(manager.isSortStartingByOne());
    // The deleted column is answered from the new columns, so the setting holds a position that
    // outlives the old column objects.
    EXPECT_EQ(manager.showDeletedColumn(), manager.info(1));
    EXPECT_TRUE(manager.info(2)->sort.isEmpty());
    // -1 switches the deleted column off.
    manager.setShowDeletedColumn(-1, QString(), QString());
    EXPECT_EQ(manager.showDeletedColumn(), nullptr);
}

// The identifier is alias.label, the label alone without an alias, and the name when the label is
// empty, even if there is an alias. The sort text is the given expression, or else the identifier.
TEST(ZrGridColumn, IdentifierAndSort)
{
    struct Case {
        const char *name;
        const char *alias;
        const char *label;
        const char *sort;
        const char *identifier;
        const char *sortText;
    } cases[] = {
        {"name", "a", "name", "", "a.name", "a.name"},
        {"name", "", "name", "", "name", "name"},
        {"name", "a", "", "", "name", "name"},
        {"", "", "", "", "", ""},
        {"name", "a", "title", "upper(a.name)", "a.title", "upper(a.name)"},
    };
    for (const Case &c : cases) {
        ZrGridColumn column;
        column.name = QString::fromLatin1(c.name);
        column.alias = QString::fromLatin1(c.alias);
        column.label = QString::fromLatin1(c.label);
        column.sort = QString::fromLatin1(c.sort);
        EXPECT_EQ(column.getIdentifier(), QString::fromLatin1(c.identifier)) << c.name << c.alias << c.label;
        EXPECT_EQ(column.getSort(), QString::fromLatin1(c.sortText)) << c.sort;
    }
}

// A column without a table is a variable. The names v_user and O_EDITOR get the user type, but not
// when a table is set: add_main.o_editor keeps its title "Editor" with type none.
TEST(ZrGridColumnInfo, VariablesFullNameAndCopies)
{
    struct Case {
        const char *table;
        const char *name;
        bool variable;
        ZrSqlVarType type;
        const char *title;
        const char *fullName;
    } cases[] = {
        {"", "v_user", true, ZrSqlVarTypeUser, "User", "v_user"},
        {"", "O_EDITOR", true, ZrSqlVarTypeUser, "Editor", "O_EDITOR"},
        {"", "amount", true, ZrSqlVarTypeNone, "", "amount"},
        {"add_main", "o_editor", false, ZrSqlVarTypeNone, "Editor", "add_main.o_editor"},
        {"add_main", "V_USER", false, ZrSqlVarTypeNone, "", "add_main.V_USER"},
    };
    for (const Case &c : cases) {
        ZrGridColumnInfo info;
        info.setTable(QString::fromLatin1(c.table));
        info.setName(QString::fromLatin1(c.name));
        // Has to come after the table and the name, because the result depends on both.
        info.initVariable();
        EXPECT_EQ(info.isVariable(), c.variable) << c.name;
        EXPECT_EQ(info.varType(), c.type) << c.name;
        EXPECT_EQ(info.title(), QString::fromLatin1(c.title)) << c.name;
        EXPECT_EQ(info.fullName(), QString::fromLatin1(c.fullName)) << c.name;
    }

    ZrGridColumnInfo info;
    EXPECT_EQ(info.Width(), 200);
    EXPECT_TRUE(info.isVisible());
    info.setName(QStringLiteral("id"));
    info.setWidth(80);
    info.setSortable(true);
    info.setSqlType(ZrSqlType::Integer);
    // Copies keep every field, also in containers.
    const QList<ZrGridColumnInfo> list {info};
    EXPECT_EQ(list.first().Width(), 80);
    EXPECT_TRUE(list.first().isSortable());
    EXPECT_EQ(list.first().sqlType(), ZrSqlType::Integer);
    // Clearing goes back to the defaults, so the width is 200 again and not 0.
    info.clear();
    EXPECT_TRUE(info.name().isEmpty());
    EXPECT_EQ(info.Width(), 200);
    EXPECT_FALSE(info.isSortable());
}
