#include "ZrModernGridsTestSupport.h"

#include "ZrModernGridsCachedDataModelDecorator.h"

#include <QStringListModel>

#include <functional>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// Counts how often its data is read.
class CountingModel : public QStandardItemModel
{
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        ++reads;
        return QStandardItemModel::data(index, role);
    }

    mutable int reads = 0;
};

// Changes a cell behind the views' back.
void changeSilently(QStandardItemModel &model, int row, int column, const QString &text)
{
    const QSignalBlocker blocker(&model);
    model.item(row, column)->setText(text);
}

// Every cell of the cache answers what the source holds now (read without counting).
void expectSameAsSource(const QAbstractItemModel &cache, const QStandardItemModel &source, const char *step)
{
    ASSERT_EQ(cache.rowCount(), source.rowCount()) << step;
    for (int row = 0; row < source.rowCount(); ++row) {
        for (int column = 0; column < source.columnCount(); ++column) {
            const QVariant expected = source.QStandardItemModel::data(source.index(row, column), Qt::DisplayRole);
            EXPECT_EQ(cache.index(row, column).data(), expected) << step << " " << row << "/" << column;
        }
    }
}

void readAll(const QAbstractItemModel &model)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            model.index(row, column).data();
    }
}

// The display texts of every cell, children below their parent's column 0.
QStringList tree(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        for (int column = 0; column < model.columnCount(parent); ++column)
            texts.append(model.index(row, column, parent).data().toString());
        texts.append(tree(model, model.index(row, 0, parent)).join(' ').prepend('[').append(']'));
    }
    return texts;
}

// Gives every cell of the tree a new text behind the cache's back.
void changeEverySilently(QStandardItemModel &model, QStandardItem *parent)
{
    const QSignalBlocker blocker(&model);
    for (int row = 0; row < parent->rowCount(); ++row) {
        for (int column = 0; column < parent->columnCount(); ++column) {
            if (QStandardItem *cell = parent->child(row, column)) {
                cell->setText("silent");
                changeEverySilently(model, cell);
            }
        }
    }
}

} // namespace

TEST_F(ZrModernGridsTest, CacheKeepsValuesUntilTheCellChanges)
{
    CountingModel source;
    fill(source);
    CachedDataModelDecorator cache;
    cache.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&cache);
    EXPECT_EQ(cache.objectName(), "class ZrModernGrids::CachedDataModelDecorator");

    EXPECT_EQ(cache.index(1, 0).data(), QVariant("1/0"));
    EXPECT_FALSE(cache.index(1, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(cache.index(1, 1).data(), QVariant("1/1"));
    changeSilently(source, 1, 0, "silent");
    changeSilently(source, 1, 1, "silent too");
    source.reads = 0;
    EXPECT_EQ(cache.index(1, 0).data(), QVariant("1/0"));
    EXPECT_FALSE(cache.index(1, 0).data(Qt::ToolTipRole).isValid()); // invalid values are cached as well
    EXPECT_EQ(source.reads, 0);

    // A change of the display text drops every role of that cell and nothing else.
    source.item(1, 0)->setText("announced");
    EXPECT_EQ(cache.index(1, 0).data(), QVariant("announced"));
    source.reads = 0;
    EXPECT_FALSE(cache.index(1, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(source.reads, 1);
    EXPECT_EQ(cache.index(1, 1).data(), QVariant("1/1"));
    EXPECT_EQ(cache.data(QModelIndex(), Qt::DisplayRole), QVariant());

    source.setRowCount(2); // removal, then a reset empties the cache
    fill(source);
    EXPECT_EQ(cache.index(1, 1).data(), QVariant("1/1"));
}

TEST_F(ZrModernGridsTest, NarrowCachesCacheOnlyTheirCells)
{
    CountingModel source;
    fill(source);
    CachedColumnBasedDataModelDecorator column(2);
    CachedRoleBasedDataModelDecorator role(Qt::DisplayRole);
    CachedColumnAndRoleBasedDataModelDecorator both(2, Qt::DisplayRole);
    for (CachedDataModelDecorator *cache : std::initializer_list<CachedDataModelDecorator *> {&column, &role, &both}) {
        cache->setSourceModel(&source);
        EXPECT_EQ(cache->objectName(), "class ZrModernGrids::CachedDataModelDecorator");
        readAll(*cache);
    }
    for (int c = 0; c < 3; ++c)
        changeSilently(source, 0, c, "live");
    struct Case
    {
        const char *name;
        QAbstractItemModel *cache;
        int column;
        int role;
        bool cached;
    } cases[] = {
        {"column: its column", &column, 2, Qt::DisplayRole, true},
        {"column: column 0", &column, 0, Qt::DisplayRole, false},
        {"column: column 1", &column, 1, Qt::DisplayRole, false},
        {"role: its role", &role, 0, Qt::DisplayRole, true},
        {"role: other role", &role, 0, Qt::EditRole, false},
        {"both: hit", &both, 2, Qt::DisplayRole, true},
        {"both: other column", &both, 1, Qt::DisplayRole, false},
        {"both: other role", &both, 2, Qt::EditRole, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.cache->index(0, c.column).data(c.role), QVariant(c.cached ? QString("0/%1").arg(c.column) : "live"))
            << c.name;
}

TEST_F(ZrModernGridsTest, CacheNeverAnswersFromAReplacedSource)
{
    QStandardItemModel first;
    QStandardItemModel second;
    fill(first);
    fill(second);
    second.item(0)->setText("second");
    CachedDataModelDecorator cache;
    cache.setSourceModel(&first);
    readAll(cache);
    cache.setSourceModel(&second);
    EXPECT_EQ(cache.index(0, 0).data(), QVariant("second"));
    first.item(1)->setText("after");
    second.item(1)->setText("after second");
    EXPECT_EQ(cache.index(1, 0).data(), QVariant("after second"));
}

// Entries follow their rows when rows are inserted above, removed, or the source re-sorts; a
// cache ordered by position lost them (and answered stale values after the next change).
TEST_F(ZrModernGridsTest, CacheFollowsRowsThroughInsertsRemovalsAndSorting)
{
    CountingModel source;
    for (int row = 0; row < 30; ++row)
        source.appendRow({new QStandardItem(QString("%1").arg(row, 2, 10, QChar('0'))),
                          new QStandardItem(QString("second %1").arg(row))});
    CachedDataModelDecorator cache;
    cache.setSourceModel(&source);
    readAll(cache);

    source.reads = 0;
    source.insertRows(0, 3);
    for (int row = 0; row < 3; ++row)
        source.setItem(row, 0, new QStandardItem(QString("new %1").arg(row)));
    expectSameAsSource(cache, source, "inserted above");
    source.removeRows(7, 4);
    expectSameAsSource(cache, source, "removed");
    source.sort(0, Qt::DescendingOrder);
    expectSameAsSource(cache, source, "sorted descending");
    source.sort(1, Qt::AscendingOrder);
    expectSameAsSource(cache, source, "sorted by the second column");
    // Only the new cells were read, once each (three display texts, three empty second cells).
    EXPECT_EQ(source.reads, 6);

    for (int row = 0; row < source.rowCount(); row += 2)
        source.setData(source.index(row, 0), QString("changed %1").arg(row));
    expectSameAsSource(cache, source, "changed after sorting");
    source.sort(0, Qt::AscendingOrder);
    source.removeRows(0, 5);
    for (int row = 1; row < source.rowCount(); row += 3)
        source.setData(source.index(row, 1), QString("again %1").arg(row));
    expectSameAsSource(cache, source, "changed after removal");
}

TEST_F(ZrModernGridsTest, CacheKeepsTheModelContract)
{
    QStandardItemModel source;
    fill(source);
    CachedDataModelDecorator cache;
    cache.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&cache);
    readAll(cache);
    drive(source);
    expectSameAsSource(cache, source, "driven");
}

// Cached cells of child levels follow columns inserted, removed and moved, and child rows
// inserted and removed; rows under a removed parent are never answered for a new one. The source
// is changed silently after the first read, so every old cell must still answer its cached text
// (that of a twin model changed the same way with signals) and new cells their own.
TEST_F(ZrModernGridsTest, CacheFollowsCellsOfEveryLevel)
{
    QStandardItemModel source;
    QStandardItemModel twin;
    fill(source);
    fill(twin);
    CachedDataModelDecorator cache;
    cache.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&cache);
    ASSERT_EQ(tree(cache), tree(twin));
    changeEverySilently(source, source.invisibleRootItem());

    const auto row = [](const QString &text) {
        return QList<QStandardItem *> {new QStandardItem(text + " 0"), new QStandardItem(text + " 1"),
                                        new QStandardItem(text + " 2")};
    };
    const struct
    {
        const char *name;
        std::function<void(QStandardItemModel &)> change;
    } steps[] = {
        {"child row inserted", [&](QStandardItemModel &model) { model.item(0)->insertRow(0, row("child")); }},
        {"child row removed", [](QStandardItemModel &model) { model.item(0)->removeRow(1); }},
        {"column inserted", [](QStandardItemModel &model) { model.insertColumn(1, {new QStandardItem("new")}); }},
        {"child column removed", [](QStandardItemModel &model) { model.item(0)->removeColumn(0); }},
        {"column removed", [](QStandardItemModel &model) { model.removeColumn(0); }},
        {"row above inserted", [&](QStandardItemModel &model) { model.insertRow(0, row("top")); }},
        {"parent removed", [](QStandardItemModel &model) { model.removeRow(1); }},
        {"new parent", [&](QStandardItemModel &model) {
             model.insertRow(1, row("parent"));
             model.item(1)->appendRow(row("new child"));
         }},
    };
    for (const auto &step : steps) {
        step.change(source);
        step.change(twin);
        EXPECT_EQ(tree(cache), tree(twin)) << step.name;
    }
}

// Moved rows take their cached cells along, also the rows they pass.
TEST_F(ZrModernGridsTest, CacheFollowsMovedRows)
{
    QStringListModel source({"a", "b", "c", "d", "e"});
    CachedDataModelDecorator cache;
    cache.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&cache);
    readAll(cache);
    {
        const QSignalBlocker blocker(&source);
        source.setStringList({"silent", "silent", "silent", "silent", "silent"});
    }

    ASSERT_TRUE(source.moveRows(QModelIndex(), 0, 2, QModelIndex(), 4));
    EXPECT_EQ(column(cache), QStringList({"c", "d", "a", "b", "e"}));
    ASSERT_TRUE(source.moveRows(QModelIndex(), 4, 1, QModelIndex(), 1));
    EXPECT_EQ(column(cache), QStringList({"c", "e", "d", "a", "b"}));
}
