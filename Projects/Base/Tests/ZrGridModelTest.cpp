/*
 * Tests the grid model over a real buffer and database: what it announces as rows arrive, vanish
 * and move, and how it colours, formats, marks and numbers them. A minimal flat model turns rows
 * into buffer lookups, and a contract checker watches it from before the first fetch. The buffer
 * fills first and the model catches up in a later update, so for a while the two can hold
 * different row counts. The tests therefore wait for the model's row count, or call its update by
 * name to force the step.
 */
#include "ZrGridModelFixture.h"

#include "ZrGridItem.h"
#include "ZrGridModel.h"
#include "ZrModelContract.h"

#include <QBrush>
#include <QLocale>
#include <QStandardItemModel>

namespace {

// The smallest flat model over the buffer: rows are the top-level items.
class FlatModel : public ZrGridModel
{
public:
    using ZrGridModel::ZrGridModel;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        // hasIndex() goes by rowCount(), so a row that the buffer holds but the model has not
        // announced gets no index yet.
        if (parent.isValid() || !hasIndex(row, column, parent))
            return QModelIndex();
        return createIndex(row, column, buffer()->rowAt(row, nullptr, false));
    }
    QModelIndex parent(const QModelIndex &) const override { return QModelIndex(); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The announced count, not the buffer's: views must not see a number that no insert or
        // remove signal has told them about. Flat rows have no children.
        return parent.isValid() ? 0 : announcedRows();
    }
    bool removeRows(int row, int count, const QModelIndex &parent) override
    {
        beginRemoveRows(parent, row, row + count - 1);
        // Each removal moves the rows below up by one, so the same row number is taken out count
        // times. Using row + n would skip every second row.
        for (int n = 0; n < count; ++n)
            buffer()->removeByRow(row, nullptr);
        // Changed between begin and end, together with the buffer, because rowCount() answers from
        // it.
        changeAnnouncedRows(-count);
        endRemoveRows();
        return true;
    }
    void insertRow(int, int, int) override {}
    int idFromIndex(QModelIndex index) override { return index.isValid() ? buffer()->keyAt(index.row(), nullptr) : -1; }
    ZrGridItem *rowFromIndex(const QModelIndex &index) const override
    {
        return index.isValid() ? buffer()->rowAt(index.row(), nullptr, true) : nullptr;
    }
    QModelIndex indexOfRow(ZrGridItem *item) const override
    {
        // Stores the item in the index, as index() does. QModelIndex compares this pointer too, so
        // two indexes of one cell are equal only when both carry the same item.
        return item ? createIndex(buffer()->indexOf(item), 0, item) : QModelIndex();
    }
    QVariant internalData(const QModelIndex &index) override
    {
        const ZrGridItem *item = rowFromIndex(index);
        // An item may be missing or hold fewer values than the column asked for, so both are
        // checked before dataAt().
        if (!item || index.column() >= item->countData())
            return QVariant();
        return item->dataAt(index.column()).asVariant();
    }
};

class ZrGridModelTest : public ZrGridModelTesting::Fixture
{
protected:
    void dropModel() override
    {
        // The contract was made on the model's plain pointer, so it goes before the model.
        m_contract.reset();
        m_model.reset();
    }

    void makeModel(const QString &dataSql = QStringLiteral("select id, name from grid_rows where id = ?"))
    {
        m_model = std::make_unique<FlatModel>(m_buffer);
        // Attached before the statements are bound, so that the very first rows are already
        // checked.
        m_contract = ZrTest::expectModelContract(m_model.get());
        bindFlat(dataSql);
    }

    // Reads the ids through indexes and a role, as a view would, so a wrong order in the model
    // shows up even when the buffer is right.
    QList<int> keys() const
    {
        QList<int> result;
        for (int row = 0; row < m_model->rowCount(); ++row)
            result << m_model->index(row, 0).data(ZrGridModel::RecordIdRole).toInt();
        return result;
    }

    std::unique_ptr<FlatModel> m_model;
    std::unique_ptr<ZrTest::ModelContract> m_contract;
};

} // namespace

TEST_F(ZrGridModelTest, AnnouncesFetchedRowsAndShrinking)
{
    makeModel();
    QSignalSpy first(m_model.get(), &ZrGridModel::firstRowsReceived);
    QSignalSpy counts(m_model.get(), &ZrGridModel::rowCountChanged);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy executed(m_model.get(), &ZrGridModel::dataExecuted);
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_model->rowCount() == 250; }));
    // One, unless a tick before the first id found none (a slow server).
    EXPECT_LE(first.count(), 1);
    ASSERT_FALSE(counts.isEmpty());
    // The rows may be announced in several portions, so only the last count is certain to be 250.
    EXPECT_EQ(counts.last().at(0).toInt(), 250);
    EXPECT_GE(inserted.count(), 1);
    EXPECT_EQ(executed.count(), 1);
    EXPECT_EQ(m_model->index(249, 1).data().toString(), QStringLiteral("row 250"));
    // No column names are set here, so the header shows the column name from the server, which
    // stores unquoted names in capitals.
    EXPECT_EQ(m_model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));

    // After a reset the first update that finds rows reports them, once.
    first.clear();
    // The buffer keeps its rows through the reset, so the next update finds all 250 again without
    // a fetch.
    m_model->reset();
    // The model lives in this thread, so invokeMethod() runs the update at once and no timer has
    // to be waited for.
    QMetaObject::invokeMethod(m_model.get(), "updateRowCount");
    QMetaObject::invokeMethod(m_model.get(), "updateRowCount");
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(m_model->rowCount(), 250);

    // A shrink from 10 to 4 rows tells the views about rows 4 to 9.
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= 10 order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_model->rowCount() == 10; }));
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    // The rows leave the buffer without the model being told: it goes on announcing 10 until the
    // update below. No event loop runs in between, so the six removals are found as one difference
    // and give one signal.
    for (int n = 0; n < 6; ++n)
        m_buffer->removeByRow(4, nullptr);
    QMetaObject::invokeMethod(m_model.get(), "updateRowCount");
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 4);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 9);
    EXPECT_EQ(keys(), (QList<int> {1, 2, 3, 4}));

    // No rows: no first rows.
    first.clear();
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id > 1000")));
    QMetaObject::invokeMethod(m_model.get(), "updateRowCount");
    EXPECT_EQ(m_model->rowCount(), 0);
    EXPECT_EQ(first.count(), 0);
}

TEST_F(ZrGridModelTest, InvalidatedRowFadesFromGreenInThirteenTicks)
{
    // Even rows in the stored colour (0x00BBGGRR), odd rows in the default white.
    other(QStringLiteral("update or insert into sys_colors (systemId, id_color) values (7, 3153936) "
                         "matching (systemId);"));
    makeModel(QStringLiteral("select id, name, color from grid_rows where id = ?"));
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= 5 order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_model->rowCount() == 5; }));
    // Id 3 stands in row 2, counted from 0, so it is an even row and takes the stored colour. Row
    // 1, used for comparison below, is odd.
    const QModelIndex row = m_model->indexOfId(3);
    ASSERT_TRUE(row.isValid());
    EXPECT_FALSE(row.data(Qt::BackgroundRole).isValid());
    ASSERT_NE(m_model->commonColors(), nullptr);
    m_model->setZebraColorsEnabled(true);
    // 3153936 is 0x302010. With blue in the high byte that is blue 48, green 32 and red 16.
    const QColor zebra(16, 32, 48);
    EXPECT_EQ(row.data(Qt::BackgroundRole).value<QColor>(), zebra);
    EXPECT_EQ(m_model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    // As long as the highlight lasts, it hides the zebra colour of the row.
    m_model->invalidateById(3);
    EXPECT_EQ(row.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    // A colour code of 0 is not painted white: the highlight answers.
    EXPECT_EQ(m_model->dataWithColor(QStringLiteral("name"), QStringLiteral("color"), row, Qt::BackgroundRole)
                  .value<QBrush>()
                  .color(),
              QColor(0, 255, 0));
    // The colour field matters only for the background; the display role gives the plain value of
    // the name field.
    EXPECT_EQ(m_model->dataWithColor(QStringLiteral("name"), QStringLiteral("color"), row, Qt::DisplayRole),
              QVariant(QStringLiteral("row 3")));
    // Red and blue start at 0 and stand at 240 after twelve ticks, which fits 20 a tick. A
    // thirteenth step would reach 260, beyond 255, and the row has its zebra colour back instead.
    // The loop does not return to the event loop, so the fade timer cannot add ticks of its own.
    for (int tick = 0; tick < 12; ++tick)
        QMetaObject::invokeMethod(m_model.get(), "updateRecentlyChangedRows", Q_ARG(bool, true));
    EXPECT_EQ(row.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(240, 255, 240));
    QMetaObject::invokeMethod(m_model.get(), "updateRecentlyChangedRows", Q_ARG(bool, true));
    EXPECT_EQ(row.data(Qt::BackgroundRole).value<QColor>(), zebra);
    // Without zebra colours a finished fade shows as no background at all, which is what the wait
    // below looks for.
    m_model->setZebraColorsEnabled(false);

    // The fade timer itself ends it too.
    m_model->invalidateById(2);
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return !m_model->indexOfId(2).data(Qt::BackgroundRole).isValid(); }));

    // Silent: repainted, not highlighted.
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    m_model->invalidateByIdSilent(4);
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(m_model->indexOfId(4).data(Qt::BackgroundRole).isValid());
}

TEST_F(ZrGridModelTest, FieldKeysAndFormatting)
{
    // Both tables have a column called name, so only the table alias in the key tells the two
    // apart.
    makeModel(QStringLiteral("select a.id, a.name, b.name from person a join firm b on b.id = a.firm_id "
                             "where a.id = ?"));
    ASSERT_TRUE(fetch(QStringLiteral("select id from person")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_model->rowCount() == 1; }));
    const QModelIndex row = m_model->index(0, 0);
    EXPECT_EQ(m_model->fieldForColumn(0), QStringLiteral("A.ID"));
    EXPECT_EQ(m_model->fieldForColumn(1), QStringLiteral("A.NAME"));
    EXPECT_EQ(m_model->fieldForColumn(2), QStringLiteral("B.NAME"));
    // Keys are found whatever their case: the field is listed as A.NAME and asked for as a.name.
    EXPECT_EQ(m_model->getData(QStringLiteral("a.name"), row, Qt::DisplayRole), QVariant(QStringLiteral("Person")));
    EXPECT_EQ(m_model->getData(QStringLiteral("B.NAME"), row, Qt::DisplayRole), QVariant(QStringLiteral("Firm")));
    // A role without an answer, an unknown field and an invalid index all give an invalid value.
    EXPECT_FALSE(m_model->getData(QStringLiteral("a.name"), row, Qt::DecorationRole).isValid());
    EXPECT_FALSE(m_model->getData(QStringLiteral("nothing"), row, Qt::DisplayRole).isValid());
    EXPECT_FALSE(m_model->getData(QStringLiteral("a.name"), QModelIndex(), Qt::DisplayRole).isValid());

    // Columns read as aliases from one table; durations and numbers.
    const QLocale before;
    // English, so that the decimal separator in the expected duration is a point.
    QLocale::setDefault(QLocale(QLocale::English));
    m_data->prepareWaiting(QStringLiteral("select g.id, g.secs, g.unit as u, g.name from grid_rows g where g.id = ?"));
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= 2 order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_model->rowCount() == 2; }));
    // The key uses the real column name behind the table alias, not the result alias u.
    EXPECT_EQ(m_model->fieldForColumn(2), QStringLiteral("G.UNIT"));
    // Id 1 has 5400 seconds and the unit H: 5400 / 3600 = 1.5, written with two decimals. Id 2 has
    // 0 seconds and gives an invalid value rather than 0.00h.
    EXPECT_EQ(m_model->timeFromField(QStringLiteral("g.unit"), QStringLiteral("g.secs"), m_model->index(0, 0)),
              QVariant(QStringLiteral("1.50h")));
    EXPECT_FALSE(
        m_model->timeFromField(QStringLiteral("g.unit"), QStringLiteral("g.secs"), m_model->index(1, 0)).isValid());
    EXPECT_EQ(m_model->dataNumber(QStringLiteral("g.secs"), m_model->index(0, 0), Qt::DisplayRole, QStringLiteral(" s")),
              QVariant(QStringLiteral("5400 s")));
    // Numbers are aligned right: 130 is Qt::AlignRight (2) plus Qt::AlignVCenter (128).
    EXPECT_EQ(m_model->dataNumber(QStringLiteral("g.secs"), m_model->index(0, 0), Qt::TextAlignmentRole, QString()),
              QVariant(130));
    QLocale::setDefault(before);

    // Without a table alias, one table: the result aliases alone (when the server reports none).
    m_data->prepareWaiting(QStringLiteral("select id, name as title from grid_rows where id = ?"));
    const QString key = m_model->fieldForColumn(1);
    EXPECT_TRUE(key == QStringLiteral("TITLE") || key == QStringLiteral("GRID_ROWS.NAME")) << key.toStdString();
}

TEST_F(ZrGridModelTest, MovesKeepTheRowsAndTellTheViews)
{
    makeModel();
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= 10 order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_model->rowCount() == 10; }));
    QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsMoved);

    // Here the numbers are the first and the last row, not a start and a count as in
    // QAbstractItemModel::moveRows(). Rows 2 to 3, ids 3 and 4, go behind row 6, which holds id 7.
    ASSERT_TRUE(m_model->moveRows(QModelIndex(), 2, 3, QModelIndex(), 6));
    EXPECT_EQ(keys(), (QList<int> {1, 2, 5, 6, 7, 3, 4, 8, 9, 10}));
    ASSERT_EQ(moved.count(), 1);
    // The signal names the row in front of which the block lands, counted before the move: behind
    // row 6 is in front of row 7.
    EXPECT_EQ(moved.at(0).at(4).toInt(), 7);

    // Upwards, the block takes the target row itself: id 3 goes from row 5 to row 1.
    ASSERT_TRUE(m_model->moveRows(QModelIndex(), 5, 5, QModelIndex(), 1));
    EXPECT_EQ(keys(), (QList<int> {1, 3, 2, 5, 6, 7, 4, 8, 9, 10}));
    EXPECT_EQ(m_model->index(1, 1).data().toString(), QStringLiteral("row 3"));

    // A copy to a later row, the source kept.
    ASSERT_TRUE(m_model->moveRow(m_model->index(0, 0), QModelIndex(), QModelIndex(), 3, false));
    // Id 1 now stands in rows 0 and 3, so the moves below pick their source by row and not by id.
    EXPECT_EQ(keys(), (QList<int> {1, 3, 2, 1, 5, 6, 7, 4, 8, 9, 10}));
    // Moved before the source: the source, one row further down by then, goes.
    ASSERT_TRUE(m_model->moveRow(m_model->index(4, 0), QModelIndex(), QModelIndex(), 1, true));
    EXPECT_EQ(keys(), (QList<int> {1, 5, 3, 2, 1, 6, 7, 4, 8, 9, 10}));
    EXPECT_EQ(m_model->index(1, 1).data().toString(), QStringLiteral("row 5"));
    // Moved behind the source.
    ASSERT_TRUE(m_model->moveRow(m_model->index(1, 0), QModelIndex(), QModelIndex(), 4, true));
    // The target row counts before the source is taken out: id 5 is put in at row 4, then its old
    // row 1 goes, and it ends up in row 3.
    EXPECT_EQ(keys(), (QList<int> {1, 3, 2, 5, 1, 6, 7, 4, 8, 9, 10}));
    // The copy added one row and the moves none, so both counts must be 11.
    EXPECT_EQ(m_model->rowCount(), m_buffer->rowCount(nullptr));
}

TEST_F(ZrGridModelTest, MultiMarkChecksInvertsAndResets)
{
    makeModel();
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= 4 order by id")));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_model->rowCount() == 4; }));
    m_model->setUseMultiMark(true);
    // setUseMultiMark() alone shows no check states yet; they come with setMultiMark().
    EXPECT_FALSE(m_model->index(0, 1).data(Qt::CheckStateRole).isValid());
    m_model->setMultiMark(true);
    EXPECT_TRUE(m_model->flags(m_model->index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
    // While marking is on, column 1 gives a check state in place of its text.
    EXPECT_FALSE(m_model->index(0, 1).data(Qt::DisplayRole).isValid());
    EXPECT_EQ(m_model->headerData(1, Qt::Horizontal, ZrGridModel::HeaderCaptionRole).toString(),
              QStringLiteral("Multi Mark"));

    // Row 0 checked, row 1 partly checked, rows 2 and 3 never set.
    ASSERT_TRUE(m_model->setData(m_model->index(0, 1), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(m_model->setData(m_model->index(1, 1), Qt::PartiallyChecked, Qt::CheckStateRole));
    // A partly checked row does not count as marked.
    EXPECT_EQ(m_model->markedItems().size(), 1);
    // Only a fully checked row becomes unchecked. Partly checked rows and rows never set become
    // checked, so one marked row out of four turns into three.
    m_model->invertMarkedItems();
    const QList<int> expected {Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(m_model->index(row, 1).data(Qt::CheckStateRole).toInt(), expected.at(row)) << row;
    EXPECT_EQ(m_model->markedItems().size(), 3);

    QSignalSpy toggled(m_model.get(), &ZrGridModel::itemToggled);
    // Leaving the mode clears the marks and reports each of the three rows marked at that time.
    // Row 0, unchecked by then, gives no signal.
    m_model->setMultiMark(false);
    EXPECT_EQ(toggled.count(), 3);
    EXPECT_TRUE(m_model->markedItems().isEmpty());
    m_model->setMultiMark(true);
    m_model->markAllItems();
    EXPECT_EQ(m_model->markedItems().size(), 4);
    // A model reset drops the marks as well, even with marking still on.
    m_model->reset();
    EXPECT_TRUE(m_model->markedItems().isEmpty());
}

TEST_F(ZrGridModelTest, HeaderCallbacksAndNumbers)
{
    makeModel();
    m_model->setColumnNames({QStringLiteral("Id"), QStringLiteral("Name")});
    // One caption for two columns: section 1 stays without one, which the last caption check
    // relies on.
    m_model->setColumnCaptionNames({QStringLiteral("Number")});
    EXPECT_EQ(m_model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(m_model->headerData(0, Qt::Horizontal, ZrGridModel::HeaderCaptionRole).toString(),
              QStringLiteral("Number"));
    // Sections beyond either end give an invalid value.
    EXPECT_FALSE(m_model->headerData(5, Qt::Horizontal).isValid());
    EXPECT_FALSE(m_model->headerData(-1, Qt::Horizontal).isValid());
    // Set for the display role only, where it wins over the column names: section 1 gives 1 * 10
    // instead of Name.
    m_model->setHeaderDataCallback([](int section, Qt::Orientation, int) { return QVariant(section * 10); },
                                   Qt::DisplayRole);
    EXPECT_EQ(m_model->headerData(1, Qt::Horizontal).toInt(), 10);
    // The caption role does not reach the callback, so section 1 reads as empty and not as 10.
    EXPECT_EQ(m_model->headerData(1, Qt::Horizontal, ZrGridModel::HeaderCaptionRole).toString(), QString());

    QStandardItemModel numbered;
    auto *parent = new QStandardItem();
    parent->setData(QStringLiteral("1."), ZrGridModel::RowNumberRole);
    for (int row = 0; row < 3; ++row)
        parent->appendRow(new QStandardItem());
    // Appending hands the parent, with the rows below it, over to the model, which deletes them.
    numbered.appendRow(parent);
    const QModelIndex third = numbered.index(2, 0, numbered.index(0, 0));
    // With -1 the number comes from the index: row 2 is the third, and 3. is put behind the
    // parent's stored 1. to give 1.3.
    EXPECT_EQ(ZrGridModel::number(third, -1), QStringLiteral("1.3."));
    // A number passed in wins over the row: this item is in row 0 but becomes 4. Without a parent
    // nothing stands before it.
    EXPECT_EQ(ZrGridModel::number(numbered.index(0, 0), 4), QStringLiteral("4."));
}
