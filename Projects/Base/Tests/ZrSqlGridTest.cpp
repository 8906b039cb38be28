/*
 * Drives the whole grid widget with its context menu, search bar and sort mode on a table of 100
 * rows, and checks the SQL it builds, the rows it shows and the signals it sends. The id statement
 * decides which rows come and in what order; the data statement reads one row by its id.
 * Searching, sorting and hiding deleted rows change the id statement and load again, so the tests
 * compare that text and then wait for the rows. Modal windows are answered by a driver that has to
 * exist before they open.
 */
#include "ZrBaseTestSupport.h"

#include "ZrComboBox.h"
#include "ZrGridColumnManager.h"
#include "ZrGridManager.h"
#include "ZrIcon.h"
#include "ZrLineEdit.h"
#include "ZrModelContract.h"
#include "ZrSettings.h"
#include "ZrSqlGrid.h"
#include "ZrSqlGridBar.h"
#include "ZrSqlGridBuffer.h"
#include "ZrSqlGridContextMenu.h"
#include "ZrSqlGridSortModel.h"
#include "ZrSqlGrid_p.h"
#include "ZrToolButton.h"
#include "ZrTreeView.h"

#include <QAction>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

// grid_items: ids 1 to 100, name 'row N', i = N, s = N, d = 2020-01-01 plus N - 1 days, t and ts
// from it, sortid = N - 1; isdeleted 'x' for ids 1 to 10, 'it''s' for 11 to 20, else null.
const char s_gridItems[] =
    "CREATE TABLE grid_items (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40), note BLOB SUB_TYPE 1,\n"
    "  d DATE, t TIME, ts TIMESTAMP, f FLOAT, dbl DOUBLE PRECISION, s SMALLINT, i INTEGER, b BIGINT,\n"
    "  sortid INTEGER, isdeleted VARCHAR(10));\n"
    "COMMIT;\n"
    "SET TERM ^ ;\n"
    "EXECUTE BLOCK AS\n"
    "DECLARE VARIABLE n INTEGER = 1;\n"
    "BEGIN\n"
    "  WHILE (n <= 100) DO BEGIN\n"
    "    INSERT INTO grid_items VALUES (:n, 'row ' || :n, 'note ' || :n, DATE '2020-01-01' + :n - 1,\n"
    "      TIME '08:00:00', TIMESTAMP '2020-01-01 08:00:00' + :n - 1, :n, :n, :n, :n, :n, :n - 1,\n"
    "      CASE WHEN :n <= 10 THEN 'x' WHEN :n <= 20 THEN 'it''s' ELSE NULL END);\n"
    "    n = n + 1;\n"
    "  END\n"
    "END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

// Decides whether a window opens when sort mode is switched on. Tests that don't want to answer it
// write false first, since a modal window holds up the code that opened it.
const QString s_infoBox = QStringLiteral("base.sqlgrid.sortmode.showInfoBoxOnActivation");

class ZrSqlGridTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        other(QString::fromLatin1(s_gridItems));
        // A fatal assertion in a helper ends the helper but not SetUp(), hence the question after
        // each step that can fail.
        if (HasFatalFailure())
            return;
        connectData();
        if (!HasFatalFailure())
            ZrSettings::instance()->useSetting(s_infoBox, ZrSettings::User, true, QString());
    }

    void TearDown() override
    {
        // The bar and the grid may be children of the window. Destroyed first, they leave its
        // child list, and the window does not delete them a second time.
        m_bar.reset();
        m_grid.reset();
        m_window.reset();
        // Objects given to deleteLater() would otherwise wait for an event loop; here they go
        // before the database part of the fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }

    // Replaces an earlier grid, so a reference from a previous call is no longer valid. The checks
    // are EXPECT because ASSERT can't be used in a function that returns a value.
    ZrSqlGrid &makeGrid(const QString &idSql, const QString &dataSql)
    {
        m_grid = std::make_unique<ZrSqlGrid>();
        m_grid->resize(700, 300);
        EXPECT_TRUE(m_grid->setIdSql(idSql));
        EXPECT_TRUE(m_grid->setDataSql(dataSql)) << qPrintable(m_grid->lastError());
        return *m_grid;
    }

    // Loads and waits until the fetch has ended and its rows are shown.
    bool loadAndWait(int rows)
    {
        // The spy is set up before load(), and its count is asked as well, so a fetch that ends
        // before wait() begins is not missed.
        QSignalSpy finished(m_grid->buffer().get(), &ZrSqlGridBuffer::fetchFinished);
        if (!m_grid->load())
            return false;
        return (finished.wait(20000) || finished.count() > 0) && shows(rows);
    }

    // The rows of a finished fetch are shown.
    bool shows(int rows)
    {
        // Both are needed: the row count alone could match halfway through a fetch or still belong
        // to the rows before a reload.
        return ZrBaseTest::waitFor(
            [&] { return m_grid->buffer()->isFetchFinished() && m_grid->model()->rowCount() == rows; });
    }

    // The ids come from the buffer rather than the model, so after a drop this shows whether the
    // buffer was reordered as well.
    QList<int> ids() const
    {
        QList<int> result;
        for (int row = 0; row < m_grid->model()->rowCount(); ++row)
            result << m_grid->buffer()->keyAt(row, nullptr);
        return result;
    }

    // Declared first: the grid and the bar it may hold go before it.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ZrSqlGrid> m_grid;
    std::unique_ptr<ZrSqlGridBar> m_bar;
};

} // namespace

TEST_F(ZrSqlGridTest, EveryFailureIsOnTheErrorStack)
{
    // One grid goes through the cases in order, so the first load() meets a grid without
    // statements, and errors of earlier cases stay on the stack.
    ZrSqlGrid grid;
    struct Case
    {
        std::function<bool()> call;
        QString message;
    };
    const Case cases[] = {
        {[&] { return grid.load(); }, QStringLiteral("The id and data statements need to be set before calling load!")},
        {[&] { return grid.setIdSql(QStringLiteral("select id from grid_items where i = ?")); },
         QStringLiteral("Id-Statement: The combination of parameters in the statement and the parameter list does not "
                        "match.")},
        {[&] { return grid.setIdSql(QString(), ZrSqlVariantList()); },
         QStringLiteral("Id-Statement: The combination of parameters in the statement and the parameter list does not "
                        "match.")},
        {[&] { return grid.setDataSql(QString()); }, QStringLiteral("Data-Statement: Statement should not be empty.")},
        {[&] { return grid.setDataSql(QStringLiteral("select name from grid_items")); },
         QStringLiteral("Data-Statement: One parameter must be empty or you have not set any parameter.")},
        {[&] {
             // The one placeholder is taken by the fixed value, which leaves none for the row id.
             return grid.setDataSql(QStringLiteral("select name from grid_items where id = ?"), true,
                                    ZrSqlVariantList() << ZrSqlVariant(1));
         },
         QStringLiteral("Data-Statement: One parameter must be empty or you have not set any parameter.")},
        {[&] { return grid.setDataSql(QStringLiteral("select nothere from grid_items where id = ?")); },
         QStringLiteral("Error preparing data statement: ")},
        {[&] {
             // Both setters have to succeed here: an unknown table in the id statement is noticed
             // in load(), whereas the unknown column above already fails in setDataSql().
             return grid.setIdSql(QStringLiteral("select id from nothere")) && grid.setDataSql(QStringLiteral(
                                                                                   "select name from grid_items where id = ?"))
                 && grid.load();
         },
         QStringLiteral("Error preparing id statement: ")},
    };
    int count = 0;
    for (const Case &c : cases) {
        EXPECT_FALSE(c.call());
        // Exactly one new entry for each failure; a message passed on twice would show here.
        EXPECT_EQ(grid.errorStack().size(), ++count);
        // Compared by its beginning, as further text can follow after the colon of the two "Error
        // preparing" messages.
        EXPECT_TRUE(grid.lastError().startsWith(c.message)) << qPrintable(grid.lastError());
    }
    // Valid forms.
    EXPECT_TRUE(grid.setIdSql(QStringLiteral("select id from grid_items where i = ?"),
                              ZrSqlVariantList() << ZrSqlVariant(1)));
    // Two placeholders and one fixed value leave one place for the row id, which is what the
    // setter asks for.
    EXPECT_TRUE(grid.setDataSql(QStringLiteral("select name from grid_items where i = ? and id = ?"), false,
                                ZrSqlVariantList() << ZrSqlVariant(1)));
    // Success adds nothing and does not clear the old entries either.
    EXPECT_EQ(grid.errorStack().size(), count);
}

TEST_F(ZrSqlGridTest, LoadsSortsAndSelects)
{
    ZrSqlGrid &grid = makeGrid(QStringLiteral("select g.id from grid_items g"),
                               QStringLiteral("select g.id, g.name, g.i from grid_items g where g.id = ?"));
    // The fixed data parameter takes the first place; the row id the last.
    ASSERT_TRUE(grid.setDataSql(QStringLiteral("select g.id, g.name, g.i from grid_items g where g.sortid >= ? and g.id = ?"),
                                true, ZrSqlVariantList() << ZrSqlVariant(0)));
    // A local, so it ends with the test body, before TearDown() destroys the grid and its model.
    const auto contract = ZrTest::expectModelContract(grid.model());
    ASSERT_TRUE(grid.load());
    // An id that arrives later in the fetch is marked when it is there.
    grid.selectById(97);
    ASSERT_TRUE(shows(100));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return grid.currentId() == 97; }));
    // Without a chosen sort the first data column is used, descending, which puts id 100 in row 0.
    EXPECT_EQ(grid.sqlID(), QStringLiteral("select g.id from grid_items g order by g.id desc"));
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("row 100"));

    // A row beyond the rows: nothing marked, the first row is selected after the fetch.
    QSignalSpy loaded(&grid, &ZrSqlGrid::loaded);
    grid.setCurrentSortIndex(2, Qt::AscendingOrder);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(grid.sqlID(), QStringLiteral("select g.id from grid_items g order by g.i asc"));
    grid.selectByRow(500);
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return grid.model()->rowCount() == 100 && grid.currentId() == 1; }));
    // The same column and direction again: the order would not change, so nothing is loaded and
    // the count stays at 1.
    grid.setCurrentSortIndex(2, Qt::AscendingOrder);
    EXPECT_EQ(loaded.count(), 1);

    // An out-of-range sort index gives no ORDER BY; an empty custom text neither.
    grid.setCurrentSortIndex(99, Qt::AscendingOrder, false);
    EXPECT_EQ(grid.sqlID(), QStringLiteral("select g.id from grid_items g "));
    grid.setCurrentSortIndex(1, Qt::DescendingOrder, false);
    // The custom clause takes the place of the column sort, even while its text is still empty.
    grid.setCustomOrderClause(true);
    EXPECT_EQ(grid.sqlID(), QStringLiteral("select g.id from grid_items g "));
    grid.setCustomOrderBy(QStringLiteral("order by g.i desc"));
    EXPECT_TRUE(grid.isCustomOrderClauseEnabled());
    // Setting an empty text switches the custom clause off again, so the flag follows the text.
    grid.setCustomOrderBy(QString());
    EXPECT_FALSE(grid.isCustomOrderClauseEnabled());

    // Keys: Return edits, Ctrl+Return nothing.
    QSignalSpy edit(&grid, &ZrSqlGrid::editRequested);
    QSignalSpy add(&grid, &ZrSqlGrid::addRequested);
    QSignalSpy remove(&grid, &ZrSqlGrid::removeRequested);
    QTest::keyClick(&grid, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(edit.count(), 0);
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    // Two edits, from Return and Ctrl+E; the Ctrl+Return before them has added none.
    EXPECT_EQ(edit.count(), 2);
    EXPECT_EQ(add.count(), 1);
    EXPECT_EQ(remove.count(), 1);

    // Multi mark: the checked ids, selected or not.
    QSignalSpy mode(&grid, &ZrSqlGrid::selectionModeChanged);
    // Setting the mode that is already active sends no second signal.
    grid.setSelectionMode(ZrSqlGrid::MultiMark);
    grid.setSelectionMode(ZrSqlGrid::MultiMark);
    EXPECT_EQ(mode.count(), 1);
    // The check box column is the last one in the model, but the header moves it to the front, so
    // its logical index and its visual index 0 differ.
    const int box = grid.model()->columnCount() - 1;
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(5, box), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(9, box), Qt::Checked, Qt::CheckStateRole));
    // In multi mark the current ids are the checked ones, whatever row is selected.
    EXPECT_EQ(grid.currentIds(), (QList<int> {grid.buffer()->keyAt(5, nullptr), grid.buffer()->keyAt(9, nullptr)}));
    EXPECT_EQ(grid.view()->header()->visualIndex(box), 0);
    ZrBaseTest::screenshot(grid, "SqlGrid/ZrSqlGrid-multimark");
    grid.setSelectionMode(ZrSqlGrid::ExtendedSelection);
    // Without the box column the count equals the index that column had.
    EXPECT_EQ(grid.model()->columnCount(), box);
    grid.clearSelection();
    // In this mode selectByRow() adds to the selection, hence the clearing before. The ids come
    // back in the order of selection, row 3 before row 1.
    grid.selectByRow(3);
    grid.selectByRow(1);
    EXPECT_EQ(grid.currentIds(), (QList<int> {grid.buffer()->keyAt(3, nullptr), grid.buffer()->keyAt(1, nullptr)}));
}

TEST_F(ZrSqlGridTest, DeletedRowsAreHiddenByAParameter)
{
    ZrSqlGrid &grid = makeGrid(QStringLiteral("select g.id from grid_items g where g.id <= 30"),
                               QStringLiteral("select g.id, g.isdeleted from grid_items g where g.id = ?"));
    // The last argument is the value of a row that still counts as present. Of the 30 rows, ids 1
    // to 10 hold 'x' and are hidden, 11 to 20 match and 21 to 30 are null, which leaves 20. The
    // quote in the value shows that it travels as a parameter and is not pasted into the SQL.
    grid.columnManager()->setShowDeletedColumn(1, QStringLiteral("f"), QStringLiteral("it's"));
    ASSERT_TRUE(loadAndWait(20));
    EXPECT_EQ(grid.sqlID(),
              QStringLiteral("select g.id from grid_items g where g.id <= 30  and ((g.isdeleted is null or g.isdeleted = ?)) "
                             "order by g.id desc"));
    EXPECT_EQ(grid.sqlIDParameters(), ZrSqlVariantList() << ZrSqlVariant(QStringLiteral("it's")));

    // "Show deleted" reloads with every row.
    QAction *showDeleted = const_cast<QAction *>(grid.menu()->showDeletedAction());
    // Created after the first load, so the signal it waits for belongs to the reload.
    QSignalSpy finished(grid.buffer().get(), &ZrSqlGridBuffer::fetchFinished);
    showDeleted->setChecked(true);
    ASSERT_TRUE(finished.wait(20000) || finished.count() > 0);
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return grid.model()->rowCount() == 30; }));
    // The condition has gone, and its value must go with it, or the placeholders and parameters
    // would no longer agree.
    EXPECT_TRUE(grid.sqlIDParameters() == ZrSqlVariantList());
}

TEST_F(ZrSqlGridTest, ContextMenuFollowsModeAndColumns)
{
    ZrSqlGrid &grid = makeGrid(QStringLiteral("select g.id from grid_items g"),
                               QStringLiteral("select g.id, g.isdeleted from grid_items g where g.id = ?"));
    ZrSqlGridContextMenu *menu = grid.menu();
    // Reads the menu as it stands at the moment of the call, with a dash for a separator, so the
    // same lambda serves after each change.
    auto texts = [&] {
        QStringList result;
        for (QAction *action : menu->menu()->actions())
            result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    };
    QAction a(QStringLiteral("A"), nullptr), b(QStringLiteral("B"), nullptr), c(QStringLiteral("C"), nullptr);
    menu->addAction(&a);
    menu->addAction(&c);
    menu->insertAction(1, &b);
    menu->removeAction(5);
    // B went in at index 1, between A and C, and removing index 5 from three actions did nothing.
    // The dash at the end comes from the menu itself, not from a call made here.
    EXPECT_EQ(texts(), (QStringList {"A", "B", "C", "-"}));
    menu->removeAction(&b);
    menu->addSeparator();

    m_bar = std::make_unique<ZrSqlGridBar>();
    auto *button = new ZrToolButton;
    button->setDefaultAction(new QAction(QStringLiteral("Bar action"), button));
    m_bar->addButton(button);
    // The actions of the bar's buttons now lead the menu, followed by a separator.
    menu->setGridBar(m_bar.get());
    grid.columnManager()->setShowDeletedColumn(1, QStringLiteral("f"), QStringLiteral("t"));
    grid.setSelectionMode(ZrSqlGrid::ExtendedSelection);
    const QStringList full = texts();
    // Behind the test's own entries come the separator added above and the menu's own one. "Show
    // deleted" is there because a deleted column is set, "Multimark" and "Invert" because several
    // rows can be selected.
    ASSERT_EQ(full.mid(0, 8), (QStringList {"Bar action", "-", "A", "C", "-", "-", "Show deleted", "Multimark"}));
    EXPECT_EQ(full.value(8), QStringLiteral("Invert"));
    EXPECT_EQ(full.size(), 12);

    grid.setSelectionMode(ZrSqlGrid::SingleSelection);
    grid.columnManager()->setShowDeletedColumn(-1, QString(), QString());
    // Single selection takes away the marking entries, and column -1 takes away "Show deleted".
    EXPECT_EQ(texts(), (QStringList {"Bar action", "-", "A", "C", "-", "-"}));

    // "Multimark" switches the mode.
    grid.setSelectionMode(ZrSqlGrid::ExtendedSelection);
    menu->activateMultiMarkAction()->setChecked(true);
    EXPECT_EQ(grid.selectionMode(), ZrSqlGrid::MultiMark);
    menu->activateMultiMarkAction()->setChecked(false);
    EXPECT_EQ(grid.selectionMode(), ZrSqlGrid::ExtendedSelection);
}

TEST_F(ZrSqlGridTest, BarSearchesWithParameters)
{
    ZrSqlGrid &grid = makeGrid(QStringLiteral("select g.id from grid_items g"),
                               QStringLiteral("select g.name, g.i, g.d, g.s, g.t from grid_items g where g.id = ?"));
    ASSERT_TRUE(loadAndWait(100));
    m_bar = std::make_unique<ZrSqlGridBar>();
    m_bar->setSqlGrid(&grid);
    // Five columns and "Free search", which is chosen last.
    ASSERT_EQ(m_bar->itemCount(), 6);
    // Entries 0 to 4 are the data columns in their order, so 5 is the free search.
    m_bar->setCurrentIndex(5);
    auto *edit = m_bar->findChild<ZrLineEdit *>();
    ASSERT_TRUE(edit);
    QSignalSpy loaded(&grid, &ZrSqlGrid::loaded);

    // Writes a date as dd.mm.yyyy so that it can be searched as text. Adding 100 and taking two
    // characters from the second keeps the leading zero: day 5 gives 105 and then "05".
    const QString date = QStringLiteral(
        "substring(100+extract(day from g.d) from 2 for 2)||'.'||substring(100+extract(month from g.d) from 2 for "
        "2)||'.'||extract(year from g.d) containing ?");
    struct Case
    {
        QString text;
        int column;
        // A text that can't be a value of the column gives 1 = 2, which finds nothing: "abc" for
        // an integer, and 99999 for a smallint, which ends at 32767. For the integer column 99999
        // is an ordinary value that no row has.
        QString condition;
        // One value for each placeholder in the condition and in the type of its column, so the
        // free search passes 12 as text, as integer and as short.
        ZrSqlVariantList parameters;
        int rows;
    };
    // In the first case the three rows are id 12, which matches by name, number and date, and ids
    // 43 and 72, the 12th of February and of March. With 2020 a leap year, the latter is day 31 +
    // 29 + 12.
    const Case cases[] = {
        // Name, integer and date (12.01., 12.02., 12.03.2020), smallint, time.
        {"12", 5,
         QStringLiteral("g.name containing ? or g.i = ? or %1 or g.s = ? or cast(g.t as varchar(20)) containing ?").arg(date),
         ZrSqlVariantList() << ZrSqlVariant(QStringLiteral("12")) << ZrSqlVariant(12) << ZrSqlVariant(QStringLiteral("12"))
                            << ZrSqlVariant(short(12)) << ZrSqlVariant(QStringLiteral("12")),
         3},
        {"abc", 1, QStringLiteral("1 = 2"), ZrSqlVariantList(), 0},
        {"99999", 3, QStringLiteral("1 = 2"), ZrSqlVariantList(), 0},
        {"99999", 1, QStringLiteral("g.i = ?"), ZrSqlVariantList() << ZrSqlVariant(99999), 0},
        {"05.02.2020", 2, date, ZrSqlVariantList() << ZrSqlVariant(QStringLiteral("05.02.2020")), 1},
        {"08:00", 4, QStringLiteral("cast(g.t as varchar(20)) containing ?"),
         ZrSqlVariantList() << ZrSqlVariant(QStringLiteral("08:00")), 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.column));
        // Clearing the edit brings back all 100 rows before the next text is typed. Otherwise a
        // case could be compared with the statement or the rows of the one before.
        edit->clear();
        ASSERT_TRUE(ZrBaseTest::waitFor([&] { return grid.sqlID().indexOf(QLatin1String("where")) < 0; }));
        ASSERT_TRUE(shows(100));
        m_bar->setCurrentIndex(c.column);
        QTest::keyClicks(edit, c.text);
        const QString expected = QStringLiteral("select g.id from grid_items g  where (%1) order by g.name desc").arg(c.condition);
        // The search starts some time after typing, so the statement is waited for; texts typed
        // halfway may pass through it first.
        ASSERT_TRUE(ZrBaseTest::waitFor([&] { return grid.sqlID() == expected; })) << qPrintable(grid.sqlID());
        EXPECT_TRUE(grid.sqlIDParameters() == c.parameters);
        ASSERT_TRUE(shows(c.rows));
    }

    // The same text again does not load.
    const int loads = loaded.count();
    QSignalSpy searched(m_bar.get(), &ZrSqlGridBar::searchTextChanged);
    // The text changes and changes back, so the bar reports it, but the search would be the one
    // already shown and the grid is not loaded.
    edit->setText(QStringLiteral("08:00 "));
    edit->setText(QStringLiteral("08:00"));
    ASSERT_TRUE(searched.wait(5000));
    EXPECT_EQ(loaded.count(), loads);

    // "abc" in free search over the integer column alone gives no condition.
    m_bar->setSearchAlwaysFreeSearch(true);
    // Leaves column 1, the integer, as the one searchable column. In the free search a column that
    // can't hold the text is left out, and with none remaining there is no WHERE, so all rows show
    // instead of none.
    grid.columnManager()->info(0)->search = false;
    grid.columnManager()->info(2)->search = false;
    grid.columnManager()->info(3)->search = false;
    grid.columnManager()->info(4)->search = false;
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return grid.sqlID().indexOf(QLatin1String("where")) < 0; }));
    ASSERT_TRUE(shows(100));
    EXPECT_EQ(grid.sqlID(), QStringLiteral("select g.id from grid_items g order by g.name desc"));
    const int searches = loaded.count();

    // Up and Down move the grid's row and stay out of the edit.
    grid.view()->setCurrentIndex(grid.model()->index(5, 0));
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(grid.view()->currentIndex().row(), 6);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(grid.view()->currentIndex().row(), 4);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));

    // Without search the edit empties and nothing loads.
    m_bar->clearFilter(false);
    EXPECT_TRUE(edit->text().isEmpty());
    // Compared with the number of loads after the last search: moving the row and emptying the
    // edit have added none.
    EXPECT_EQ(loaded.count(), searches);
}

TEST_F(ZrSqlGridTest, BarButtonsAndSortButton)
{
    ZrSqlGrid &grid = makeGrid(QStringLiteral("select g.id from grid_items g where g.id <= 20"),
                               QStringLiteral("select g.name, g.sortid from grid_items g where g.id = ?"));
    // The sort column is set before sort mode is allowed below; that permission is what brings the
    // sort button into the bar.
    grid.columnManager()->setSortColumn(1, QStringLiteral("g.sortid"), false);
    m_bar = std::make_unique<ZrSqlGridBar>();
    m_bar->setSqlGrid(&grid);
    QSignalSpy added(m_bar.get(), &ZrSqlGridBar::buttonAdded);
    auto *button = new ZrToolButton;
    button->setIcon(ZrIcon::FromStock(QStringLiteral("action_add"), 16));
    m_bar->addButton(button);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(m_bar->buttons().size(), 1);
    grid.manager()->setAllowSortMode(true);
    // The sort button stands before the one added earlier, which is why first() is used for it
    // from here on.
    ASSERT_EQ(m_bar->buttons().size(), 2);
    EXPECT_EQ(m_bar->buttons().first()->defaultAction()->text(), QStringLiteral("Sortmode"));
    ASSERT_TRUE(loadAndWait(20));

    m_window = std::make_unique<QWidget>();
    // Adding them to the layout makes the window the parent of the bar and the grid, though the
    // fixture still owns both; TearDown() takes that into account.
    auto *layout = new QVBoxLayout(m_window.get());
    layout->addWidget(m_bar.get());
    layout->addWidget(&grid);
    m_window->resize(700, 400);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    ZrBaseTest::screenshot(*m_window, "SqlGrid/ZrSqlGrid-bar");

    QSignalSpy cleared(m_bar.get(), &ZrSqlGridBar::buttonsCleared);
    m_bar->clearButtons();
    EXPECT_EQ(cleared.count(), 1);
    // The sort button belongs to the bar and survives the clearing.
    ASSERT_EQ(m_bar->buttons().size(), 1);
    EXPECT_FALSE(button->isVisible());
    // The bar has hidden the removed button but not deleted it, so that is up to the test.
    delete button;

    // Sort mode on leaves only the sort button usable.
    ZrSettings::write(s_infoBox, false);
    // Checking the action has the effect of a click, and the manager follows.
    m_bar->buttons().first()->defaultAction()->setChecked(true);
    EXPECT_TRUE(grid.manager()->isSortModeEnabled());
    EXPECT_TRUE(m_bar->buttons().first()->isEnabled());
    EXPECT_FALSE(m_bar->findChild<ZrLineEdit *>()->isEnabled());
    grid.manager()->setEnableSortMode(false);
    // The other direction: switched off at the manager, the button follows and the search edit can
    // be used again.
    EXPECT_FALSE(m_bar->buttons().first()->defaultAction()->isChecked());
    EXPECT_TRUE(m_bar->findChild<ZrLineEdit *>()->isEnabled());

    // Without a grid the bar has no columns to offer and no sort mode, so the entries and the sort
    // button go.
    m_bar->setSqlGrid(nullptr);
    EXPECT_EQ(m_bar->itemCount(), 0);
    EXPECT_TRUE(m_bar->buttons().isEmpty());
}

TEST_F(ZrSqlGridTest, SortModeSavesTheNewNumbering)
{
    using Sorted = QList<QList<int>>;
    struct Case
    {
        bool startingByOne;
        // Each entry is id, old sort id and new sort id, the moved row first and then the shifted
        // ones. Counted from 0, id 6 goes from 5 to 2, and ids 3, 4 and 5 go up by one; ids 1, 2
        // and 7 keep their numbers and are not listed. Counted from 1, the same numbers are one
        // higher.
        Sorted sorted;
    };
    // Rows 0 to 6 are the ids 1 to 7; the row at 5 (id 6) is moved to 2.
    const Case cases[] = {
        {false, {{6, 5, 2}, {3, 2, 3}, {4, 3, 4}, {5, 4, 5}}},
        {true, {{6, 6, 3}, {3, 3, 4}, {4, 4, 5}, {5, 5, 6}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startingByOne ? "from one" : "from zero");
        // The table counts from 0, so the second case adds 1 in the data statement to get stored
        // numbers that begin with 1. The ORDER BY uses g.sortid in both.
        ZrSqlGrid &grid = makeGrid(
            QStringLiteral("select g.id from grid_items g where g.id <= 7"),
            c.startingByOne ? QStringLiteral("select g.name, g.sortid + 1 as pos from grid_items g where g.id = ?")
                            : QStringLiteral("select g.name, g.sortid from grid_items g where g.id = ?"));
        grid.columnManager()->setSortColumn(1, QStringLiteral("g.sortid"), c.startingByOne);
        grid.manager()->setAllowSortMode(true);
        ASSERT_TRUE(loadAndWait(7));
        // The position column keeps its narrow width through the first layout and through the
        // reload of sort mode.
        QHeaderView *header = grid.d_func()->m_view->header();
        // Translates the manager's column number into the view's, since hidden columns shift the
        // numbers. The header shows this column first, whatever its index.
        const int position = grid.columnManager()->reversTranslate(grid.columnManager()->sortNumberColumn());
        EXPECT_EQ(header->visualIndex(position), 0);
        EXPECT_EQ(header->sectionSize(position), 35);

        // The information window: its option checked turns it off for good.
        ZrSettings::write(s_infoBox, true);
        {
            // The driver has to be there before the call, which returns only after the window is
            // closed. Its block ends before the next driver is created.
            ZrTest::ModalDriver driver("SqlGrid/ZrSqlGrid-sortmode-on");
            grid.manager()->setEnableSortMode(true);
            ASSERT_EQ(driver.notices.size(), 1);
            EXPECT_EQ(driver.notices.first().caption, QStringLiteral("Sort mode activated"));
        }
        EXPECT_FALSE(ZrSettings::instance()->readBool(s_infoBox));
        // Sort mode orders by the sort column, ascending, in place of the usual order.
        EXPECT_EQ(grid.sqlID(), QStringLiteral("select g.id from grid_items g where g.id <= 7 order by g.sortid asc"));
        // Switching on loads again; the drop has to wait for the rows, because its numbers refer
        // to their order.
        ASSERT_TRUE(shows(7));
        EXPECT_EQ(header->sectionSize(position), 35);

        ZrSqlGridSortModel *sort = grid.d_func()->m_sortModel;
        QMimeData rows;
        rows.setData(QStringLiteral("application/index.item"), "5");
        ASSERT_TRUE(sort->dropMimeData(&rows, Qt::MoveAction, 2, 0, QModelIndex()));
        EXPECT_EQ(ids(), (QList<int> {1, 2, 6, 3, 4, 5, 7}));
        // The drop's rows are selected, queued.
        ASSERT_TRUE(ZrBaseTest::waitFor([&] { return grid.currentId() == 6; }));
        grid.show();
        ZrBaseTest::screenshot(grid, c.startingByOne ? "SqlGrid/ZrSqlGrid-sortmode-1" : "SqlGrid/ZrSqlGrid-sortmode-0");
        grid.hide();

        Sorted sorted;
        // Connected just before leaving, where the new numbers are announced one row at a time.
        QObject::connect(&grid, &ZrSqlGrid::itemSorted,
                         [&](ZrSqlKey id, int oldId, int newId) { sorted << QList<int> {id, oldId, newId}; });
        {
            // The second argument names the button the driver is to press.
            ZrTest::ModalDriver driver("SqlGrid/ZrSqlGrid-sortmode-leave", {QStringLiteral("Yes, save changes")});
            grid.manager()->setEnableSortMode(false);
            ASSERT_EQ(driver.notices.size(), 1);
            EXPECT_EQ(driver.notices.first().caption, QStringLiteral("Leave the sort mode"));
        }
        EXPECT_EQ(sorted, c.sorted);
        EXPECT_FALSE(sort->hasSortChanged());
        // Row 2 reads the same in both cases: new sort id 2 counted from 0, or 3 counted from 1.
        EXPECT_EQ(grid.model()->index(2, 1).data().toString(), QStringLiteral("3."));
        // The connection above writes to the local list, so the grid has to go before the list
        // does at the end of this pass.
        m_grid.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ZrSqlGridTest, SortModeQuestionsAndDiscarding)
{
    ZrSqlGrid &grid = makeGrid(QStringLiteral("select g.id from grid_items g where g.id <= 7"),
                               QStringLiteral("select g.name, g.sortid from grid_items g where g.id = ?"));
    grid.columnManager()->setSortColumn(1, QStringLiteral("g.sortid"), false);
    grid.manager()->setAllowSortMode(true);
    ZrSettings::write(s_infoBox, false);
    ASSERT_TRUE(loadAndWait(7));
    // The answers are used in order, the first for leaving after a move, the second for the header
    // click.
    ZrTest::ModalDriver driver("SqlGrid/ZrSqlGrid-sortmode-questions",
                                   {QStringLiteral("No, discard changes"), QStringLiteral("No, leave the sort mode")});
    // On and off without a move: no window.
    grid.manager()->setEnableSortMode(true);
    // With nothing moved there is nothing to save, so leaving does not ask.
    grid.manager()->setEnableSortMode(false);
    EXPECT_TRUE(driver.notices.isEmpty());

    // A move discarded: the rows are read again.
    grid.manager()->setEnableSortMode(true);
    ASSERT_TRUE(shows(7));
    QMimeData rows;
    rows.setData(QStringLiteral("application/index.item"), "0");
    // Row 0 dropped behind the last row puts id 1 at the end, an order that can't be taken for the
    // stored one.
    ASSERT_TRUE(grid.d_func()->m_sortModel->dropMimeData(&rows, Qt::MoveAction, 7, 0, QModelIndex()));
    QSignalSpy sorted(&grid, &ZrSqlGrid::itemSorted);
    grid.manager()->setEnableSortMode(false);
    ASSERT_EQ(driver.notices.size(), 1);
    // Discarding announces no new numbers, so a listener has nothing to write.
    EXPECT_EQ(sorted.count(), 0);
    // The reload shows the stored order, with id 1 back in row 0.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return ids() == QList<int> {1, 2, 3, 4, 5, 6, 7}; }));

    // A header click in sort mode asks; "No" leaves sort mode and still sorts by that column.
    grid.manager()->setEnableSortMode(true);
    grid.setCurrentSortIndex(0, Qt::DescendingOrder);
    // The driver keeps counting, so this is the second window. It comes although nothing was moved
    // since sort mode was switched on, unlike the question on leaving.
    ASSERT_EQ(driver.notices.size(), 2);
    EXPECT_EQ(driver.notices.last().caption, QStringLiteral("Adopt the numeration"));
    EXPECT_FALSE(grid.manager()->isSortModeEnabled());
    // The requested sort is carried out after sort mode has ended; had it been dropped, the order
    // would still be by g.sortid.
    EXPECT_EQ(grid.sqlID(), QStringLiteral("select g.id from grid_items g where g.id <= 7 order by g.name desc"));
}

TEST(ZrSqlGridExportsTest, HeaderFunctionsGiveTheirTexts)
{
    // The last function returns an icon, and Qt needs an application object for working with
    // pixmaps.
    ZrBaseTest::application();
    // Called with numbers other than zero and still giving its plain caption.
    EXPECT_EQ(_d_headerData_Creationdate(3, QVariant(), 7).toString(), QStringLiteral("Creationdate"));
    EXPECT_EQ(_d_headerData_Lastchangedate(0, QVariant(), 0).toString(), QStringLiteral("Lastchangedate"));
    EXPECT_EQ(_d_headerData_Name(0, QVariant(), 0).toString(), QStringLiteral("Name"));
    EXPECT_EQ(_d_headerData_Sortid(0, QVariant(), 0).toString(), QStringLiteral("sort id"));
    EXPECT_EQ(_d_headerData_Usercreated(0, QVariant(), 0).toString(), QStringLiteral("Usercreated"));
    EXPECT_EQ(_d_headerData_Userlastchanged(0, QVariant(), 0).toString(), QStringLiteral("Userlastchanged"));
    EXPECT_EQ(_d_headerData_id(0, QVariant(), 0).toString(), QStringLiteral("ID"));
    // Returns a decoration instead of a caption, so the check is that the icon is not empty.
    EXPECT_FALSE(_d_headerData_user_deco(0, QVariant(), 0).value<QIcon>().isNull());
}
