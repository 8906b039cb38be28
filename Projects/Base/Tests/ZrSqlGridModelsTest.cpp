/*
 * Runs the table, column-mapped and tree grid models on rows fetched from a database and checks
 * what a view would get from them: counts, keys, cell data, check boxes and insert signals. A test
 * creates its model on the fixture's buffer, binds the statements and then fetches, waiting for
 * the expected row count because rows can arrive after the fetch call returns. A contract check
 * accompanies the model from its creation and has to be released before it.
 */
#include "ZrGridModelFixture.h"

#include "ZrGridColumnManager.h"
#include "ZrGridItem.h"
#include "ZrModelContract.h"
#include "ZrSqlGridModel.h"
#include "ZrTreeGridModel.h"

#include <QBrush>

namespace {

class ZrSqlGridModelsTest : public ZrGridModelTesting::Fixture
{
protected:
    // The contract was made from the raw model pointer, so it goes first; the other way round it
    // would outlive the model it watches.
    void dropModel() override
    {
        m_contract.reset();
        m_model.reset();
    }

    // Ownership goes to the base class pointer m_model, while the caller gets the concrete type
    // for calls the base lacks. The returned pointer is valid until dropModel(). A second call
    // needs dropModel() first, or the old model dies under its contract.
    template <class Model>
    Model *makeModel()
    {
        auto model = std::make_unique<Model>(m_buffer);
        Model *result = model.get();
        m_model = std::move(model);
        m_contract = ZrTest::expectModelContract(m_model.get());
        return result;
    }

    // Reads the ids through index() and data() as a view does, so the list shows the model's
    // order. Without a parent it lists the top level.
    QList<int> keys(const QModelIndex &parent = QModelIndex()) const
    {
        QList<int> result;
        for (int row = 0; row < m_model->rowCount(parent); ++row)
            result << m_model->index(row, 0, parent).data(ZrGridModel::RecordIdRole).toInt();
        return result;
    }

    std::unique_ptr<ZrGridModel> m_model;
    std::unique_ptr<ZrTest::ModelContract> m_contract;
};

} // namespace

TEST_F(ZrSqlGridModelsTest, TableRowsDuringAFetchAndItsChanges)
{
    ZrTableGridModel *model = makeModel<ZrTableGridModel>();
    bindFlat();
    EXPECT_EQ(model->modelType(), ZrGridModel::Table);
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return model->rowCount() == 250; }));
    EXPECT_EQ(model->index(249, 1).data().toString(), QStringLiteral("row 250"));
    // A table is flat: a valid parent has no rows and no index can be made below it.
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    EXPECT_FALSE(model->index(0, 0, model->index(0, 0)).isValid());
    EXPECT_FALSE(model->index(250, 0).isValid());
    EXPECT_FALSE(model->internalData(model->index(0, 0).sibling(0, 1)).isNull());
    EXPECT_EQ(model->idFromIndex(QModelIndex()), -1);

    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= 8 order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return model->rowCount() == 8; }));
    // Rows 3 and 4 hold ids 4 and 5; six rows remain.
    EXPECT_TRUE(model->removeRows(3, 2));
    EXPECT_EQ(keys(), (QList<int> {1, 2, 3, 6, 7, 8}));
    // Row 5 is the last of six, so two rows from there run past the end. The call is refused as a
    // whole: id 8 is still there to be removed two lines on.
    EXPECT_FALSE(model->removeRows(5, 2));
    EXPECT_FALSE(model->removeRows(0, 1, model->index(0, 0)));
    EXPECT_TRUE(model->removeRow(model->indexOfId(8)));
    EXPECT_FALSE(model->removeRow(99));

    // An inserted row is read from the database and shown changed.
    model->insertRow(100, 0, 1);
    // The arguments are id, parent id and row. Id 100 lies outside the fetched range of 1 to 8, so
    // its name can't come from rows already read.
    EXPECT_EQ(keys(), (QList<int> {1, 100, 2, 3, 6, 7}));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("row 100"));
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    EXPECT_EQ(model->indexOfId(100).row(), 1);
    EXPECT_EQ(model->rowFromIndex(model->index(1, 0))->key(), 100);
    EXPECT_FALSE(model->internalData(model->index(1, 0).sibling(1, 1)).isNull());

    // A reload starts over.
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id > 245 order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return model->rowCount() == 5; }));
    EXPECT_EQ(keys(), (QList<int> {246, 247, 248, 249, 250}));
}

TEST_F(ZrSqlGridModelsTest, SqlModelMapsColumnsAndKeepsCheckedIds)
{
    ZrSqlGridModel *model = makeModel<ZrSqlGridModel>();
    bindFlat(QStringLiteral("select id, name, secs from grid_rows where id = ?"));
    ZrGridColumnManager manager;
    ASSERT_TRUE(manager.gatherColumnInfo(m_data.get()));
    model->setColumnManager(&manager);
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= 4 order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return model->rowCount() == 4; }));
    // The manager's sort number column is hidden.
    EXPECT_EQ(model->columnCount(), 3);

    // A hidden column: view column 1 shows the seconds; the raw role reads the model column.
    manager.setVisible(1, false);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->index(0, 1).data().toInt(), 5400);
    EXPECT_EQ(model->index(0, 1).data(ZrGridModel::ModelColumnDataRole).toString(), QStringLiteral("row 1"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("SECS"));
    EXPECT_FALSE(model->headerData(-1, Qt::Horizontal).isValid());

    model->setMultiMarkEnabled(true);
    // Multi mark adds a check box column behind the visible ones: id and seconds take view columns
    // 0 and 1, the box takes 2.
    ASSERT_EQ(model->columnCount(), 3);
    const QModelIndex box = model->index(2, 2);
    QSignalSpy checks(model, &ZrSqlGridModel::checksChanged);
    EXPECT_TRUE(model->flags(box).testFlag(Qt::ItemIsUserCheckable));
    // Setting the same state again succeeds and signals again but adds no second entry. The four
    // setData calls, including the unchecking of id 4 that was not checked, give four signals,
    // while the list stays at 3 and 1, in the order of checking.
    ASSERT_TRUE(model->setData(box, Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model->setData(box, Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model->setData(model->index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->checkedIds(), (QList<int> {3, 1}));
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    ASSERT_TRUE(model->setData(model->index(3, 2), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(checks.count(), 4);
    EXPECT_EQ(model->checkedIds(), (QList<int> {3, 1}));

    // Ids, not rows: a reload in the other order keeps them until they are cleared.
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= 4 order by id desc")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return model->rowCount() == 4; }));
    // In descending order row 1 holds id 3, which was checked while it stood in row 2.
    EXPECT_EQ(model->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    model->clearChecks();
    EXPECT_TRUE(model->checkedIds().isEmpty());

    model->setMultiMarkEnabled(false);
    EXPECT_EQ(model->columnCount(), 2);
    manager.setVisible(1, true);
    EXPECT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("row 4"));
    // The manager is local to this test and the model belongs to the fixture, so the model has to
    // let go of it before the test body ends.
    model->setColumnManager(nullptr);
}

TEST_F(ZrSqlGridModelsTest, TreeChildrenAreAnnouncedBeforeTheyCount)
{
    // The ids used here: 1 has the children 2, 4 and 5; 2 has the child 3; 7 has the child 8; 6
    // has none.
    ZrTreeGridModel *model = makeModel<ZrTreeGridModel>();
    bindTree();
    EXPECT_EQ(model->modelType(), ZrGridModel::Tree);
    ASSERT_TRUE(fetch(QStringLiteral("select id from tree_rows where id_parent is null order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return model->rowCount() == 3; }));
    EXPECT_EQ(keys(), (QList<int> {1, 6, 7}));
    EXPECT_FALSE(model->index(-1, 0).isValid());
    EXPECT_FALSE(model->index(3, 0).isValid());
    EXPECT_FALSE(model->parent(model->index(0, 0)).isValid());

    // Reading row 7 counts its child; the views hear of it before rowCount shows it. (Row 1 the
    // contract check reads itself.)
    const QModelIndex seven = model->index(2, 0);
    // Collects the child count of row 7 as a slot sees it during both signals. It must be 0 in
    // rowsAboutToBeInserted and 1 in rowsInserted; a view that saw 1 too early would get its own
    // bookkeeping wrong.
    QList<int> countsSeen;
    const auto seen = [&](const QModelIndex &parent) {
        if (parent.isValid() && model->idFromIndex(parent) == 7)
            countsSeen << model->rowCount(parent);
    };
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, model, seen);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model, seen);
    EXPECT_EQ(model->rowCount(seven), 0);
    EXPECT_EQ(seven.sibling(2, 1).data().toString(), QStringLiteral("g"));
    EXPECT_EQ(countsSeen, (QList<int> {0, 1}));
    EXPECT_EQ(model->rowCount(seven), 1);
    // Children hang below column 0; the neighbouring cell in column 1 reports none.
    EXPECT_EQ(model->rowCount(seven.sibling(2, 1)), 0);

    const QModelIndex one = model->index(0, 0);
    EXPECT_EQ(one.sibling(0, 1).data().toString(), QStringLiteral("a"));
    EXPECT_EQ(model->rowCount(one), 3);
    EXPECT_EQ(keys(one), (QList<int> {2, 4, 5}));
    EXPECT_TRUE(one.data(ZrGridModel::ChildrenLoadedRole).toBool());
    EXPECT_EQ(model->idFromIndex(model->index(2, 0, one)), 5);

    const QModelIndex two = model->index(0, 0, one);
    EXPECT_EQ(model->rowCount(two), 1);
    const QModelIndex three = model->index(0, 1, two);
    EXPECT_EQ(three.data().toString(), QStringLiteral("c"));
    // The cell is in column 1, yet its parent is the index in column 0, the one that has the
    // children.
    EXPECT_EQ(model->parent(three), two);
    EXPECT_EQ(model->parent(three).column(), 0);
    EXPECT_EQ(model->indexOfId(3), three.sibling(0, 0));
    EXPECT_FALSE(model->internalData(model->index(0, 0, two).sibling(0, 0)).isNull());

    // Row 6 has no children: nothing announced.
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("f"));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(model->rowCount(model->index(1, 0)), 0);

    // Removing children; the last one empties the parent.
    EXPECT_FALSE(model->removeRows(1, 3, one));
    // Rows 1 to 3 would have run past the three children, so that call removed nothing; rows 1 and
    // 2 are ids 4 and 5.
    EXPECT_TRUE(model->removeRows(1, 2, one));
    EXPECT_EQ(keys(one), (QList<int> {2}));
    QSignalSpy layout(model, &QAbstractItemModel::layoutChanged);
    EXPECT_TRUE(model->removeRows(0, 1, one));
    // Losing the last child also changes whether the parent can be expanded, which the model
    // announces through layoutChanged.
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(model->rowCount(one), 0);
    EXPECT_EQ(model->rowFromIndex(one)->possibleChildCount(), 0);

    // Insertions: under a known parent, and at the top for parent 0 or an unknown parent.
    model->insertRow(8, 6, 0);
    // Id 8 went below id 6, so the top level has not moved and id 6 is still in row 1.
    const QModelIndex six = model->index(1, 0);
    EXPECT_EQ(keys(six), (QList<int> {8}));
    EXPECT_EQ(model->index(0, 1, six).data().toString(), QStringLiteral("h"));
    model->insertRow(4, 0, 1);
    model->insertRow(5, 12345, 0);
    // Id 4 goes in at row 1, giving 1, 4, 6, 7. Id 5 names a parent that does not exist and lands
    // at top row 0.
    EXPECT_EQ(keys(), (QList<int> {5, 1, 4, 6, 7}));
    EXPECT_EQ(model->index(2, 1).data().toString(), QStringLiteral("d"));
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));

    // Row 7's child, loaded through the index of its parent.
    EXPECT_EQ(keys(model->index(4, 0)), (QList<int> {8}));
    // Takes ids 5 and 1 off the top, although they were placed there in different ways, one
    // inserted and one fetched.
    EXPECT_TRUE(model->removeRows(0, 2));
    EXPECT_EQ(keys(), (QList<int> {4, 6, 7}));
}
