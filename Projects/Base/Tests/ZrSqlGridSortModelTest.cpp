/*
 * Checks the sorting proxy on top of the SQL grid model: its position column, the dropping of
 * dragged rows and the drag data that carries them. Rows go from the buffer through the source
 * model to the proxy; a drop goes the other way and has to reorder the buffer too. Both models
 * share one column manager, and a grid manager switches the sort features. The models are built
 * before the statements are set on the buffer and are torn down from the contract downwards.
 */
#include "ZrGridModelFixture.h"

#include "ZrGridColumnManager.h"
#include "ZrGridManager.h"
#include "ZrModelContract.h"
#include "ZrSqlGridModel.h"
#include "ZrSqlGridSortModel.h"

#include <QMimeData>

namespace {

// Columns: id, name, sortid (hidden), then the position column at view column 2.
const QString s_dataSql = QStringLiteral("select id, name, id - 1 as sortid from grid_rows where id = ?");

class ZrSqlGridSortModelTest : public ZrGridModelTesting::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A fatal assertion in the base SetUp() ends just that function, so this one has to ask
        // before it uses the database.
        if (HasFatalFailure())
            return;
        bindFlat(s_dataSql);
        ASSERT_TRUE(m_columns.gatherColumnInfo(m_data.get()));
        m_columns.setSortColumn(2, QStringLiteral("sortid"), false);
        // The sort number column starts hidden. Shown, it follows id and name as view column 2,
        // since sortid itself is hidden.
        m_columns.setVisible(m_columns.sortNumberColumn(), true);
        makeModels();
    }

    // The stored sort ids count from 0 or 1.
    void countFrom(bool one)
    {
        // The models are taken down before the sort column changes and built anew afterwards, so a
        // caller has to load() again.
        dropModel();
        m_columns.setSortColumn(2, QStringLiteral("sortid"), one);
        makeModels();
    }

    void makeModels()
    {
        m_model = std::make_unique<ZrSqlGridModel>(m_buffer);
        m_model->setColumnManager(&m_columns);
        m_sort = std::make_unique<ZrSqlGridSortModel>(m_buffer, &m_columns, &m_manager);
        m_sort->setSourceModel(m_model.get());
        // Bound after the model exists, which follows the statements from then on.
        m_buffer->setStatements(*m_data, *m_fetch, nullptr, nullptr, nullptr);
        m_data->prepareWaiting(s_dataSql);
        m_contract = ZrTest::expectModelContract(m_sort.get());
    }

    void dropModel() override
    {
        // From the top down: the contract watches the proxy, and the proxy reads from the source
        // model.
        m_contract.reset();
        m_sort.reset();
        m_model.reset();
    }

    void load(int rows)
    {
        ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= %1 order by id").arg(rows)));
        ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_sort->rowCount() == rows; }));
    }

    // Read through the proxy, so the list follows the order after a drop.
    QList<int> keys() const
    {
        QList<int> result;
        for (int row = 0; row < m_sort->rowCount(); ++row)
            result << m_sort->index(row, 0).data(ZrGridModel::RecordIdRole).toInt();
        return result;
    }

    QString position(int row) const { return m_sort->index(row, 2).data().toString(); }

    // Builds what a drag would carry: row numbers as text, separated by commas. Passed as a
    // temporary, the data lives until the dropMimeData call has finished.
    std::unique_ptr<QMimeData> rows(const QByteArray &text) const
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("application/index.item"), text);
        return data;
    }

    // The two managers are declared before the models that hold pointers to them, so they are
    // destroyed after them.
    ZrGridColumnManager m_columns;
    ZrGridManager m_manager;
    std::unique_ptr<ZrSqlGridModel> m_model;
    std::unique_ptr<ZrSqlGridSortModel> m_sort;
    std::unique_ptr<ZrTest::ModelContract> m_contract;
};

} // namespace

TEST_F(ZrSqlGridSortModelTest, PositionColumnShowsStoredAndNewPositions)
{
    load(7);
    ASSERT_EQ(m_sort->columnCount(), 3);
    // Not allowed: the column is an ordinary one.
    EXPECT_NE(m_sort->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Pos."));
    EXPECT_EQ(m_sort->headerData(1, Qt::Horizontal), m_model->headerData(1, Qt::Horizontal));
    EXPECT_FALSE(m_sort->headerData(-1, Qt::Horizontal).isValid());

    m_manager.setAllowSortMode(true);
    EXPECT_EQ(m_sort->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Pos."));
    EXPECT_FALSE(m_sort->headerData(2, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(m_sort->headerData(1, Qt::Horizontal), m_model->headerData(1, Qt::Horizontal));
    // Stored sort id 4, counted from 0.
    EXPECT_EQ(position(4), QStringLiteral("5."));
    EXPECT_FALSE(m_sort->index(4, 2).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(m_sort->index(4, 1).data().toString(), QStringLiteral("row 5"));

    // The same stored id counted from 1.
    countFrom(true);
    load(7);
    // Row 4 has the stored sort id 4. Counted from 0 it was shown as 4 + 1; counted from 1 it is
    // shown as it is, though the row is the fifth.
    EXPECT_EQ(position(4), QStringLiteral("4."));

    // While sorting the rows show where they stand now; on a 0-based table stored and shown
    // agree until a move.
    countFrom(false);
    load(7);
    m_manager.setEnableSortMode(true);
    m_sort->setSortEnabled(true);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(position(row), QStringLiteral("%1.").arg(row + 1));
    EXPECT_FALSE(m_sort->hasSortChanged());

    // The moved row and the shifted ones show their new positions, not the ones shown before.
    ASSERT_TRUE(m_sort->dropMimeData(rows("5").get(), Qt::MoveAction, 2, 0, QModelIndex()));
    // Row 5, id 6, goes in before row 2, and the old rows 2 to 4 move down by one.
    EXPECT_EQ(keys(), (QList<int> {1, 2, 6, 3, 4, 5, 7}));
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(position(row), QStringLiteral("%1.").arg(row + 1)) << row;
    EXPECT_TRUE(m_sort->hasSortChanged());

    m_sort->setSortEnabled(false);
    // Without sorting the stored position is back: row 2 now holds id 6, whose sort id 5 is shown
    // as 5 + 1.
    EXPECT_EQ(position(2), QStringLiteral("6."));
}

TEST_F(ZrSqlGridSortModelTest, DroppedRowsLandTogetherAtTheDropRow)
{
    struct Case
    {
        QByteArray rows;
        // An insertion point counted in the order before the move; -1 stands for a drop on an
        // item.
        int dropRow;
        QList<int> keys;
        // The rows where the dropped ones stand after the move, which the view is asked to select.
        QList<int> selected;
    };
    const Case cases[] = {
        {"2,5", 3, {1, 2, 3, 6, 4, 5, 7}, {2, 3}},
        {"5,2", 3, {1, 2, 3, 6, 4, 5, 7}, {2, 3}},
        {"0,6", 3, {2, 3, 1, 7, 4, 5, 6}, {2, 3}},
        {"5,5,x,9", 0, {6, 1, 2, 3, 4, 5, 7}, {0}},
        // Onto an item: at the end.
        {"1", -1, {1, 3, 4, 5, 6, 7, 2}, {6}},
        {"6", 7, {1, 2, 3, 4, 5, 6, 7}, {6}},
    };
    // Take "0,6" dropped at 3: ids 1 and 7 are lifted out, and as one of them stood above row 3,
    // the pair starts at row 2. The order of numbers in the text has no influence. In "5,5,x,9"
    // the repetition, the non-number and the row past the end are skipped, leaving row 5.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.toStdString() + " at " + std::to_string(c.dropRow));
        load(7);
        // The flag is cleared for each case. The last case drops the bottom row where it already
        // stands, and that counts as a change too.
        m_sort->resetSortingChanged();
        QSignalSpy select(m_sort.get(), &ZrSqlGridSortModel::selectRequested);
        ASSERT_TRUE(m_sort->dropMimeData(rows(c.rows).get(), Qt::MoveAction, c.dropRow, 0, QModelIndex()));
        EXPECT_EQ(keys(), c.keys);
        ASSERT_EQ(select.count(), 1);
        EXPECT_EQ(select.at(0).at(0).value<QList<int>>(), c.selected);
        EXPECT_TRUE(m_sort->hasSortChanged());
        // The buffer moved with the model.
        EXPECT_EQ(m_buffer->keyAt(c.selected.first(), nullptr), c.keys.at(c.selected.first()));
    }

    QMimeData foreign;
    foreign.setText(QStringLiteral("1"));
    // Data without the row format is refused for a move, while IgnoreAction reports success with
    // the same data, as Qt's own models do.
    EXPECT_FALSE(m_sort->dropMimeData(&foreign, Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_TRUE(m_sort->dropMimeData(&foreign, Qt::IgnoreAction, 0, 0, QModelIndex()));
    EXPECT_EQ(m_sort->mimeTypes(), QStringList {QStringLiteral("application/index.item")});
    EXPECT_EQ(m_sort->supportedDropActions(), Qt::MoveAction);
    EXPECT_TRUE(m_sort->flags(m_sort->index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
    // The invalid index stands for the empty area: it takes drops but can't be dragged.
    EXPECT_FALSE(m_sort->flags(QModelIndex()).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_TRUE(m_sort->flags(QModelIndex()).testFlag(Qt::ItemIsDropEnabled));
}

TEST_F(ZrSqlGridSortModelTest, DraggedRowsAreListedOnce)
{
    load(7);
    EXPECT_EQ(m_sort->mimeData({}), nullptr);
    EXPECT_EQ(m_sort->mimeData({QModelIndex()}), nullptr);
    // The caller owns the returned data. Two cells of row 3 count once, the invalid index is
    // skipped, and the rows keep the order in which they were passed.
    std::unique_ptr<QMimeData> data(
        m_sort->mimeData({m_sort->index(3, 0), m_sort->index(3, 1), QModelIndex(), m_sort->index(1, 0)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(QStringLiteral("application/index.item")), QByteArray("3,1"));

    // Dragging and dropping it back through the model.
    ASSERT_TRUE(m_sort->dropMimeData(data.get(), Qt::MoveAction, 7, 0, QModelIndex()));
    // Rows 1 and 3, ids 2 and 4, land at the end in row order, although the text names 3 first.
    EXPECT_EQ(keys(), (QList<int> {1, 3, 5, 6, 7, 2, 4}));

    m_manager.setAllowSortMode(true);
    QSignalSpy changed(m_sort.get(), &QAbstractItemModel::dataChanged);
    m_sort->updatePosCol(3);
    // A single signal starting at the position cell of row 3, so a view need not redraw the rest.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), m_sort->index(3, 2));
}
