/*
 * Checks a selection model that marks rows by the value in their column 0 instead of by position,
 * so rows with equal values are marked together. The fixture's table is the source of the indexes,
 * and marked() reads the result back row by row. The tests cover plain marks, the inverted state
 * in which exceptions are kept, and the signals sent after a call. The steps within a test build
 * on each other, so their order matters.
 */
#include "ZrBaseTestSupport.h"

#include "ZrItemMultiMarkSelectionModel.h"

#include <QSignalSpy>
#include <QStandardItemModel>

namespace {

// Ten rows of four columns; column 0 holds the row's id under Qt::UserRole, rows 8 and 9 share
// the id 7.
class ZrItemMultiMarkSelectionModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        m_model.setColumnCount(4);
        for (int row = 0; row < 10; ++row) {
            QList<QStandardItem *> items;
            for (int column = 0; column < 4; ++column)
                items << new QStandardItem(QStringLiteral("%1/%2").arg(row).arg(column));
            // Columns 1 to 3 get no value under this role, so an index in one of them can be
            // matched only by way of column 0.
            items.first()->setData(row < 8 ? row : 7, Qt::UserRole);
            // A second value that differs in all ten rows, for the test that switches the role.
            items.first()->setData(QStringLiteral("other %1").arg(row), Qt::UserRole + 1);
            m_model.appendRow(items);
        }
    }

    QModelIndex at(int row, int column = 0) const { return m_model.index(row, column); }
    // Asks through column 2 on purpose, so that each lookup also covers the way from another
    // column to column 0.
    QList<int> marked(const ZrItemMultiMarkSelectionModel &marks) const
    {
        QList<int> rows;
        for (int row = 0; row < m_model.rowCount(); ++row) {
            if (marks.isSelected(at(row, 2)))
                rows << row;
        }
        return rows;
    }

    QStandardItemModel m_model;
};

} // namespace

TEST_F(ZrItemMultiMarkSelectionModelTest, MarksAreRowsByTheirColumnZeroValue)
{
    ZrItemMultiMarkSelectionModel marks;
    EXPECT_EQ(marks.size(), 0);
    EXPECT_FALSE(marks.hasSelection());
    EXPECT_TRUE(marked(marks).isEmpty());
    EXPECT_FALSE(marks.isSelected(QModelIndex()));

    // The same row twice and through another column counts once.
    marks.select(at(2));
    marks.select(at(2, 3));
    marks.select(QModelIndexList {at(2, 1), at(4)});
    EXPECT_EQ(marks.size(), 2);
    EXPECT_EQ(marked(marks), (QList<int> {2, 4}));
    EXPECT_TRUE(marks.hasMultipleSelections());
    // The size is a Qt property as well and must agree with the getter.
    EXPECT_EQ(marks.property("size").toInt(), 2);

    // Equal values are one mark.
    marks.select(at(8));
    EXPECT_EQ(marked(marks), (QList<int> {2, 4, 7, 8, 9}));
    // Five rows are marked but the size counts different values: 2, 4 and 7, the last one shared
    // by rows 7, 8 and 9.
    EXPECT_EQ(marks.size(), 3);
    marks.deselect(QModelIndexList {at(9), at(2)});
    // Row 9 carries the value 7, so deselecting it also unmarks rows 7 and 8.
    EXPECT_EQ(marked(marks), QList<int> {4});
    EXPECT_TRUE(marks.hasOneSelection());

    // A row in both selections ends up marked.
    const QItemSelection both(at(5), at(6, 3));
    // The second selection is the one to unmark. It covers rows 4 to 6, the first one rows 5 and
    // 6; row 4 goes and the overlap stays, so unmarking has to come before marking.
    marks.select(both, QItemSelection(at(4), at(6)));
    EXPECT_EQ(marked(marks), (QList<int> {5, 6}));

    // Marks keep their keys when the role changes.
    marks.setItemDataRole(Qt::UserRole + 1);
    // Rows are now looked up by texts such as "other 5", which match neither stored key, while
    // size() still counts the two keys.
    EXPECT_TRUE(marked(marks).isEmpty());
    EXPECT_EQ(marks.size(), 2);
    marks.setItemDataRole(Qt::UserRole);
    EXPECT_EQ(marked(marks), (QList<int> {5, 6}));

    marks.clear();
    EXPECT_EQ(marks.size(), 0);

    // One key for every value: one mark marks all rows.
    marks.setCustomHashDelegate([](const QVariant &) { return 5u; });
    marks.select(at(0));
    EXPECT_EQ(marked(marks).size(), 10);
    EXPECT_EQ(marks.size(), 1);
    // An empty delegate brings back the normal keys, and no row is marked through the shared key 5
    // any longer.
    marks.setCustomHashDelegate({});
    EXPECT_TRUE(marked(marks).isEmpty());
}

TEST_F(ZrItemMultiMarkSelectionModelTest, AllButExceptions)
{
    ZrItemMultiMarkSelectionModel marks(10, Qt::UserRole, nullptr);
    marks.selectAll();
    // The size is the maximum count given to the constructor, not something read from the table,
    // which holds just 8 different values.
    EXPECT_EQ(marks.size(), 10);
    EXPECT_EQ(marked(marks).size(), 10);
    EXPECT_FALSE(marks.isSelected(QModelIndex()));
    marks.deselect(at(1));
    marks.deselect(at(3, 2));
    // The maximum count less the exceptions: 10 - 2 = 8. Selecting row 3 again takes its exception
    // away, and deselecting it puts it back.
    EXPECT_EQ(marks.size(), 8);
    EXPECT_FALSE(marks.isSelected(at(3)));
    marks.select(at(3));
    marks.deselect(at(3));
    EXPECT_EQ(marks.size(), 8);
    marks.invert();
    // Inverting turns the two exceptions into the marks.
    EXPECT_EQ(marks.size(), 2);
    EXPECT_EQ(marked(marks), (QList<int> {1, 3}));
    marks.deselectAll();
    EXPECT_EQ(marks.size(), 0);

    // Without a maximum count every row reports marked, yet nothing counts.
    ZrItemMultiMarkSelectionModel empty;
    empty.selectAll();
    EXPECT_EQ(empty.size(), 0);
    EXPECT_FALSE(empty.hasSelection());
    EXPECT_EQ(marked(empty).size(), 10);
    // More exceptions than rows that can be marked.
    empty.deselect(at(0));
    // 0 - 1 = -1: the size is not cut off at 0.
    EXPECT_EQ(empty.size(), -1);
}

TEST_F(ZrItemMultiMarkSelectionModelTest, EverySlotSendsTheFullStateInOrder)
{
    ZrItemMultiMarkSelectionModel marks(3, Qt::UserRole, nullptr);
    QStringList sent;
    // Sender and receiver live in one thread, so the connections are direct and "sent" is complete
    // when a call returns.
    QObject::connect(&marks, &ZrItemMultiMarkSelectionModel::anySelected, &marks,
                     [&](bool on) { sent << QStringLiteral("any %1").arg(on); });
    QObject::connect(&marks, &ZrItemMultiMarkSelectionModel::noneSelected, &marks,
                     [&](bool on) { sent << QStringLiteral("none %1").arg(on); });
    QObject::connect(&marks, &ZrItemMultiMarkSelectionModel::oneSelected, &marks,
                     [&](bool on) { sent << QStringLiteral("one %1").arg(on); });
    QObject::connect(&marks, &ZrItemMultiMarkSelectionModel::multipleSelected, &marks,
                     [&](bool on) { sent << QStringLiteral("multiple %1").arg(on); });
    QObject::connect(&marks, &ZrItemMultiMarkSelectionModel::selectionChanged, &marks,
                     [&] { sent << QStringLiteral("changed"); });

    // QString::arg() writes a bool as 0 or 1. Each list holds the four state signals and then the
    // change, in the order they must come.
    const QStringList nothing {"any 0", "none 1", "one 0", "multiple 0", "changed"};
    const QStringList one {"any 1", "none 0", "one 1", "multiple 0", "changed"};
    const QStringList all {"any 1", "none 0", "one 0", "multiple 1", "changed"};
    // The cases run in turn on one object, each starting from the state the one before left. Calls
    // without effect still send the full state; setting the same maximum count sends nothing. The
    // trailing underscore is needed because "signals" is a macro in Qt's headers.
    struct Case {
        const char *what;
        std::function<void()> call;
        QStringList signals_;
    } cases[] = {
        {"deselect of an unmarked row", [&] { marks.deselect(at(0)); }, nothing},
        {"same maximum count", [&] { marks.setMaxCount(3); }, {}},
        {"new maximum count", [&] { marks.setMaxCount(4); }, nothing},
        {"select", [&] { marks.select(at(1)); }, one},
        {"select of an empty list", [&] { marks.select(QModelIndexList()); }, one},
        {"select all", [&] { marks.selectAll(); }, all},
        {"invert", [&] { marks.invert(); }, nothing},
        {"invert back", [&] { marks.invert(); }, all},
        {"clear", [&] { marks.clear(); }, nothing},
    };
    for (const Case &c : cases) {
        sent.clear();
        c.call();
        EXPECT_EQ(sent, c.signals_) << c.what;
    }
}
