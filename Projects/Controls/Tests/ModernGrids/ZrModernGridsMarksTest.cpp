/*
 * Checks three proxy decorators that add marks to a model: checkboxes backed by callbacks, radio
 * flags chosen by a predicate, and alternating row colours. Marks plays the application's part:
 * its setter and getter share one set of row numbers, so a tick written through the decorator can
 * be read back through it. Each decorator lies over a source filled by fill(), and the tests
 * compare what it answers itself with what it passes on from that source.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrModernGridsAlternateRowShadingModelDecorator.h"
#include "ZrModernGridsCheckableRadioModelDecorator.h"
#include "ZrModernGridsCheckboxMultiMarkModelDecorator.h"

#include <QSet>
#include <QSignalSpy>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// Ticked rows by row number, as an application would keep them.
struct Marks
{
    // Both lambdas capture this, so a Marks object has to outlive the decorator that holds them.
    // The tests declare it first for that reason.
    CheckboxMultiMarkModelDecorator::Setter setter()
    {
        return [this](const QModelIndex &index, Qt::CheckState state) {
            calls.append(state);
            // Any state other than Checked removes the row, and removing a row that is not in the
            // set does nothing.
            if (state == Qt::Checked)
                ticked.insert(index.row());
            else
                ticked.remove(index.row());
        };
    }
    CheckboxMultiMarkModelDecorator::Getter getter()
    {
        return [this](const QModelIndex &index) { return ticked.contains(index.row()); };
    }

    QSet<int> ticked;
    // Keeps the states in the order they arrived, so that a test can tell one call from several,
    // which the set alone would hide.
    QList<Qt::CheckState> calls;
};

} // namespace

TEST_F(ZrModernGridsTest, CheckboxesComeFromTheGetterAndGoToTheSetter)
{
    QStandardItemModel source;
    fill(source);
    Marks marks;
    CheckboxMultiMarkModelDecorator boxes(1, marks.setter(), marks.getter());
    boxes.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&boxes);
    EXPECT_EQ(boxes.objectName(), "class ZrModernGrids::CheckboxMultiMarkModelDecorator");

    // Created before the first tick, so that the single signal for exactly the ticked cell can be
    // counted.
    QSignalSpy changes(&boxes, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(boxes.setData(boxes.index(2, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(marks.calls, QList<Qt::CheckState>({Qt::Checked}));
    EXPECT_EQ(boxes.index(2, 1).data(Qt::CheckStateRole), QVariant(int(Qt::Checked)));
    // A row that was not ticked answers Unchecked, which makes the view draw an empty box. Column
    // 0 answers no value at all and so gets no box.
    EXPECT_EQ(boxes.index(1, 1).data(Qt::CheckStateRole), QVariant(int(Qt::Unchecked)));
    EXPECT_FALSE(boxes.index(2, 0).data(Qt::CheckStateRole).isValid());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex(), boxes.index(2, 1));
    EXPECT_TRUE(boxes.setData(boxes.index(2, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(marks.calls.last(), Qt::Unchecked);
    EXPECT_EQ(boxes.index(2, 1).data(Qt::CheckStateRole), QVariant(int(Qt::Unchecked)));

    // Other columns and roles go to the source; every valid cell is user-checkable.
    EXPECT_TRUE(boxes.setData(boxes.index(0, 2), "edited"));
    EXPECT_EQ(source.index(0, 2).data(), QVariant("edited"));
    EXPECT_FALSE(boxes.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
    for (int column = 0; column < 3; ++column)
        EXPECT_TRUE(boxes.flags(boxes.index(0, column)) & Qt::ItemIsUserCheckable) << column;
    EXPECT_EQ(boxes.flags(QModelIndex()), source.flags(QModelIndex()));

    // Hidden: the source's check state shows, the column stays checkable and ticks still count.
    source.item(3, 1)->setCheckState(Qt::PartiallyChecked);
    changes.clear();
    boxes.setCheckboxIsVisible(false);
    // One signal spans the whole box column, rows 0 to 3, since the four top-level rows change
    // their answer together.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex(), boxes.index(0, 1));
    EXPECT_EQ(changes.at(0).at(1).toModelIndex(), boxes.index(3, 1));
    EXPECT_FALSE(boxes.index(2, 1).data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(boxes.index(3, 1).data(Qt::CheckStateRole), QVariant(int(Qt::PartiallyChecked)));
    EXPECT_TRUE(boxes.flags(boxes.index(2, 1)) & Qt::ItemIsUserCheckable);
    // The tick reaches the setter even while hidden, so the box is already checked when it is
    // shown again.
    EXPECT_TRUE(boxes.setData(boxes.index(2, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(marks.ticked.contains(2));
    boxes.setCheckboxIsVisible(true);
    EXPECT_EQ(boxes.index(2, 1).data(Qt::CheckStateRole), QVariant(int(Qt::Checked)));
    drive(source);
}

// Without a setter a tick changes nothing, so it is refused and not announced; without rows
// there is nothing to announce (a dataChanged with an invalid index broke the model contract).
TEST_F(ZrModernGridsTest, CheckboxesWithoutSetterOrRows)
{
    QStandardItemModel source;
    Marks marks;
    // With no column given the boxes sit in column 0, as the cells used below show. The object
    // name also depends on the constructor: this one leaves the name of the base class.
    CheckboxMultiMarkModelDecorator boxes(nullptr, marks.getter());
    boxes.setSourceModel(&source);
    EXPECT_EQ(boxes.objectName(), "class ZrModernGrids::IdentityProxyModel");
    const auto contract = ZrTest::expectModelContract(&boxes);
    QSignalSpy changes(&boxes, &QAbstractItemModel::dataChanged);
    boxes.setCheckboxIsVisible(false);
    EXPECT_EQ(changes.size(), 0);

    // Filled only now, after the check on an empty model, so that the same decorator meets both
    // situations.
    fill(source);
    EXPECT_FALSE(boxes.setData(boxes.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(changes.size(), 0);
    boxes.setCheckboxIsVisible(true);
    ASSERT_EQ(changes.size(), 1);
    // Only top-level rows are announced.
    EXPECT_EQ(changes.at(0).at(1).toModelIndex(), boxes.index(3, 0));
}

TEST_F(ZrModernGridsTest, RadioMarksFollowTheRowItem)
{
    QStandardItemModel source;
    fill(source);
    // Takes the row's item, kept under Qt::UserRole, away from row 3 in all its columns.
    for (int column = 0; column < 3; ++column)
        source.item(3, column)->setData(QVariant(), Qt::UserRole);
    // Only "item 1" is turned down. Row 3 would pass this comparison too, as an invalid value does
    // not read "item 1", so its missing flag shows that a row without an item is left out whatever
    // the predicate says.
    CheckableRadioModelDecorator radio([](const QVariant &item) { return item.toString() != "item 1"; });
    radio.setSourceModel(&source);
    EXPECT_EQ(radio.objectName(), "class ZrModernGrids::CheckableRadioModelDecorator");
    const auto contract = ZrTest::expectModelContract(&radio);
    for (int column = 0; column < 3; ++column) {
        EXPECT_TRUE(radio.flags(radio.index(0, column)) & ItemIsCheckableRadio) << column;
        EXPECT_FALSE(radio.flags(radio.index(1, column)) & ItemIsCheckableRadio) << column;
        EXPECT_FALSE(radio.flags(radio.index(3, column)) & ItemIsCheckableRadio) << column; // no item
        // Masks the radio bit out to show that the remaining flags are the source's, unchanged.
        EXPECT_EQ(radio.flags(radio.index(0, column)) & ~Qt::ItemFlags(ItemIsCheckableRadio),
                  source.flags(source.index(0, column)));
    }
    // The column does not limit the mark: with column 2 given, column 0 still carries the flag.
    CheckableRadioModelDecorator withColumn(2, [](const QVariant &) { return true; });
    withColumn.setSourceModel(&source);
    EXPECT_EQ(withColumn.objectName(), "class ZrModernGrids::IdentityProxyModel");
    EXPECT_TRUE(withColumn.flags(withColumn.index(0, 0)) & ItemIsCheckableRadio);
}

TEST_F(ZrModernGridsTest, AlternateRowShading)
{
    QStandardItemModel source;
    fill(source);
    // A background set in the source takes precedence over the shading: cell (2, 1) stays red
    // although row 2 is otherwise white.
    source.setData(source.index(2, 1), QColor(Qt::red), Qt::BackgroundRole);
    AlternateRowShadingModelDecorator shading(Qt::white, Qt::gray);
    shading.setSourceModel(&source);
    EXPECT_EQ(shading.objectName(), "class ZrModernGrids::AlternateRowShadingModelDecorator");
    const auto contract = ZrTest::expectModelContract(&shading);
    // Without a parent this reads a top-level cell; with one, a child cell, whose row number
    // counts from zero again.
    const auto background = [&](int row, int column, const QModelIndex &parent = QModelIndex()) {
        return shading.index(row, column, parent).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(background(0, 0), QColor(Qt::white));
    EXPECT_EQ(background(1, 0), QColor(Qt::gray));
    EXPECT_EQ(background(2, 0), QColor(Qt::white));
    EXPECT_EQ(background(2, 1), QColor(Qt::red));
    EXPECT_EQ(background(0, 0, shading.index(0, 0)), QColor(Qt::white)); // restarts under each parent
    EXPECT_EQ(background(1, 0, shading.index(0, 0)), QColor(Qt::gray));
    // An invalid index belongs to no row, so it gets no colour.
    EXPECT_FALSE(shading.data(QModelIndex(), Qt::BackgroundRole).isValid());
    EXPECT_EQ(shading.index(1, 1).data(), QVariant("1/1"));
    drive(source);
}
