/*
 * Checks a proxy model that shows a flat, one-column list with an extra row "All" in front of its
 * source. The rule behind the expected numbers is that source row r appears as row r + 1, while
 * row 0 has no source index. The tests read through that mapping, then change the source and
 * compare both the announced signals and the resulting texts. expectModelContract() is called
 * before the changes and its result kept in a local, so it stays alive while they happen.
 */
#include "ZrModelContract.h"
#include "ZrPrependedAllItemModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringListModel>
#include <QStandardItemModel>

namespace {

// The model belongs to parent and the items to the model, so callers delete neither.
QStandardItemModel *prependedSource(QObject *parent, QStringList texts)
{
    auto *model = new QStandardItemModel(parent);
    for (const QString &text : texts)
        model->appendRow(new QStandardItem(text));
    return model;
}

QStringList prependedColumn0(const QAbstractItemModel &model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data().toString();
    return texts;
}

} // namespace

TEST(ZrPrependedAllItemModel, AllRowInFrontOfTheSource)
{
    QObject owner;
    QStandardItemModel *source = prependedSource(&owner, {"Name", "City", "Phone"});
    source->item(1)->setData(42, Qt::UserRole);
    source->item(1)->setCheckable(true);
    source->item(1)->setCheckState(Qt::Checked);
    ZrPrependedAllItemModel model(source, &owner);
    const auto contract = ZrTest::expectModelContract(&model);

    EXPECT_EQ(prependedColumn0(model), QStringList({"All", "Name", "City", "Phone"}));
    const QModelIndex all = model.index(0, 0);
    EXPECT_EQ(model.flags(all), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The row offers its text but no value for these roles, so code that reads the user role has
    // to cope with an invalid QVariant in row 0.
    for (int role : {int(Qt::DecorationRole), int(Qt::ToolTipRole), int(Qt::UserRole), int(Qt::EditRole)})
        EXPECT_FALSE(all.data(role).isValid()) << role;
    EXPECT_FALSE(model.mapToSource(all).isValid());
    // This holds even for row 1, which does have a source row.
    EXPECT_FALSE(model.buddy(model.index(1, 0)).isValid());

    const QModelIndex city = model.index(2, 0);
    EXPECT_EQ(model.mapToSource(city), source->index(1, 0));
    EXPECT_EQ(model.mapFromSource(source->index(1, 0)), city);
    EXPECT_EQ(city.data(Qt::UserRole).toInt(), 42);
    EXPECT_EQ(city.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.flags(city), source->flags(source->index(1, 0)));

    // Flat, and nothing outside the rows.
    EXPECT_EQ(model.rowCount(city), 0);
    EXPECT_FALSE(model.hasChildren(city));
    EXPECT_FALSE(model.index(0, 0, city).isValid());
    // Four rows and one column exist, so row 4 and column 1 are the first positions outside.
    EXPECT_FALSE(model.index(4, 0).isValid());
    EXPECT_FALSE(model.index(0, 1).isValid());
    EXPECT_FALSE(model.parent(city).isValid());
}

TEST(ZrPrependedAllItemModel, EmptyOrMissingSource)
{
    QStandardItemModel empty;
    ZrPrependedAllItemModel overEmpty(&empty, nullptr);
    EXPECT_EQ(prependedColumn0(overEmpty), QStringList({"All"}));

    // Without a source the model still has its one row, and a source set afterwards adds its rows
    // below it.
    ZrPrependedAllItemModel alone;
    const auto contract = ZrTest::expectModelContract(&alone);
    EXPECT_EQ(prependedColumn0(alone), QStringList({"All"}));
    EXPECT_FALSE(alone.mapToSource(alone.index(0, 0)).isValid());

    QStandardItemModel *source = prependedSource(&alone, {"Name"});
    alone.setSourceModel(source);
    EXPECT_EQ(prependedColumn0(alone), QStringList({"All", "Name"}));
}

TEST(ZrPrependedAllItemModel, SourceChangesAreAnnouncedOneRowLower)
{
    QObject owner;
    QStandardItemModel *source = prependedSource(&owner, {"a", "b", "c"});
    ZrPrependedAllItemModel model(source, &owner);
    const auto contract = ZrTest::expectModelContract(&model);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Source row 1 is announced as row 2. The list is then a, x, b, c, which puts "c" at source
    // row 3 and row 4 here.
    source->insertRow(1, new QStandardItem("x"));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.first().at(1).toInt(), 2);
    EXPECT_EQ(prependedColumn0(model), QStringList({"All", "a", "x", "b", "c"}));

    QPersistentModelIndex c = model.index(4, 0);
    // Source rows 0 to 1 are announced as 1 to 2. The persistent index has to move up with its
    // row, from 4 to 2.
    source->removeRows(0, 2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.first().at(1).toInt(), 1);
    EXPECT_EQ(removed.first().at(2).toInt(), 2);
    EXPECT_EQ(c.row(), 2);

    source->item(1)->setText("C");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>(), model.index(2, 0));
    EXPECT_EQ(c.row(), 2);

    // Rows below a source row do not exist here.
    source->item(0)->appendRow(new QStandardItem("child"));
    // The count is still 1 from the insertion above: the child row must raise no signal, or views
    // would expect a top-level row that is not there.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);

    // clear() also drops the source's columns, and the next appendRow() brings one back; the "All"
    // row has to survive both.
    source->clear();
    EXPECT_EQ(prependedColumn0(model), QStringList({"All"}));
    source->appendRow(new QStandardItem("again"));
    EXPECT_EQ(prependedColumn0(model), QStringList({"All", "again"}));
}

TEST(ZrPrependedAllItemModel, SourceMovesAreAnnouncedOneRowLower)
{
    QStringListModel list({"a", "b", "c"});
    ZrPrependedAllItemModel model(&list, nullptr);
    const auto contract = ZrTest::expectModelContract(&model);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QPersistentModelIndex c = model.index(3, 0);

    // Moves "c" from source row 2 to the front. The signal's arguments 1 and 4 are the first moved
    // row and the destination row, so 2 and 0 arrive as 3 and 1.
    ASSERT_TRUE(list.moveRows(QModelIndex(), 2, 1, QModelIndex(), 0));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.first().at(1).toInt(), 3);
    EXPECT_EQ(moved.first().at(4).toInt(), 1);
    EXPECT_EQ(prependedColumn0(model), QStringList({"All", "c", "a", "b"}));
    EXPECT_EQ(c.row(), 1);
}
