/*
 * Checks the cell layout of ZrTimeEditTableModel in its three modes (hours, five-minute steps,
 * single minutes) and the picker widget that shows an hour grid above a minute grid. The model
 * tests build the model directly and compare cells, roles and time lookups with tables of expected
 * values. The widget tests fetch the child views through timePickerParts, drive them by calls or
 * by clickCell, and then read the result back from the current cells, currentTime, the signal and
 * the callbacks. Tests that click or measure show the picker first, because cell positions depend
 * on the layout.
 */
#include "ZrControlsTestSupport.h"
#include "ZrModelContract.h"
#include "ZrTimeEditTableModel.h"
#include "ZrTimeEditWidget.h"

#include <QColor>
#include <QFont>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using ZrTimeEditWidgetTest = ZrWidgetTest;

// The pointers belong to the picker and are valid only as long as it lives.
struct TimePickerParts {
    QTableView *hours = nullptr;
    QTableView *minutes = nullptr;
    QToolButton *detail = nullptr;
};

// The two views are told apart only by their order among the picker's children: the first is taken
// as hours, the second as minutes. A missing view gives a null pointer rather than an out-of-range
// access.
TimePickerParts timePickerParts(ZrTimeEditWidget &picker)
{
    const QList<QTableView *> views = picker.findChildren<QTableView *>();
    return {views.value(0), views.value(1), picker.findChild<QToolButton *>()};
}

// visualRect is in viewport coordinates, so the click goes to the viewport and not to the view
// itself. The cell must be laid out and visible, or its centre would not hit it.
void clickCell(QTableView *view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

} // namespace

TEST_F(ZrTimeEditWidgetTest, ModelGridsKeepTheModelContractAcrossModeChanges)
{
    ZrTimeEditTableModel model(0);
    // Held until the end of the test, so it spans every setMode call below.
    const auto contract = ZrTest::expectModelContract(&model);
    struct Case {
        int mode;
        int rows;
        int columns;
        int lastValue;
    };
    // The last value follows from the grid size: 2 * 12 - 1 = 23 hours, (2 * 6 - 1) * 5 = 55 and
    // 12 * 5 - 1 = 59 minutes. Mode 0 comes first to test a call that changes nothing, and again
    // last to test shrinking from twelve rows to two.
    const Case cases[] = {{0, 2, 12, 23}, {1, 2, 6, 55}, {2, 12, 5, 59}, {0, 2, 12, 23}};
    for (const Case &c : cases) {
        // Must be worked out before setMode, since afterwards the two modes are equal.
        const bool changes = c.mode != model.mode();
        EXPECT_EQ(model.setMode(c.mode), changes) << c.mode;
        EXPECT_EQ(model.mode(), c.mode);
        EXPECT_EQ(model.rowCount(), c.rows) << c.mode;
        EXPECT_EQ(model.columnCount(), c.columns) << c.mode;
        EXPECT_EQ(model.index(0, 0).data(ZrTimeEditTableModel::ValueRole), 0) << c.mode;
        EXPECT_EQ(model.index(c.rows - 1, c.columns - 1).data(ZrTimeEditTableModel::ValueRole), c.lastValue)
            << c.mode;
        EXPECT_FALSE(model.index(c.rows, 0).isValid()) << c.mode;
        // The table is flat, so a cell used as parent has neither rows nor children.
        EXPECT_EQ(model.rowCount(model.index(0, 0)), 0) << c.mode;
        EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid()) << c.mode;
        EXPECT_FALSE(model.setMode(c.mode)) << c.mode;
    }
}

TEST_F(ZrTimeEditWidgetTest, ModelRolesPerMode)
{
    ZrTimeEditTableModel hours(0);
    ZrTimeEditTableModel steps(1);
    ZrTimeEditTableModel minutes(2);
    QFont bold;
    bold.setBold(true);
    struct Case {
        ZrTimeEditTableModel *model;
        int row;
        int column;
        QVariant display;
        QVariant font;
        QVariant background;
        int value;
    };
    // Values run row by row: hour cell 1/3 is 1 * 12 + 3 = 15, step cell 1/1 is (1 * 6 + 1) * 5 =
    // 35, and minute cell 11/4 is 11 * 5 + 4 = 59. In the minute grid the multiple of five is bold
    // while 3 and 59 have no font of their own.
    const Case cases[] = {
        {&hours, 1, 3, 15, QVariant(), QColor(Qt::lightGray), 15},
        {&steps, 1, 1, ":35", bold, QVariant(), 35},
        {&steps, 0, 1, ":05", bold, QVariant(), 5},
        {&minutes, 0, 3, ":03", QVariant(), QVariant(), 3},
        {&minutes, 1, 0, ":05", bold, QVariant(), 5},
        {&minutes, 11, 4, ":59", QVariant(), QVariant(), 59},
    };
    for (const Case &c : cases) {
        const QModelIndex index = c.model->index(c.row, c.column);
        const QString where = QStringLiteral("mode %1 cell %2/%3").arg(c.model->mode()).arg(c.row).arg(c.column);
        EXPECT_EQ(index.data(Qt::DisplayRole), c.display) << qPrintable(where);
        EXPECT_EQ(index.data(Qt::FontRole), c.font) << qPrintable(where);
        EXPECT_EQ(index.data(Qt::BackgroundRole), c.background) << qPrintable(where);
        EXPECT_EQ(index.data(Qt::TextAlignmentRole), 132) << qPrintable(where);
        EXPECT_EQ(index.data(Qt::UserRole + 24), c.value) << qPrintable(where);
        EXPECT_FALSE(index.data(Qt::ToolTipRole).isValid()) << qPrintable(where);
        EXPECT_EQ(index.flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled) << qPrintable(where);
    }
    EXPECT_FALSE(hours.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    // QVariant equality can convert between numbers and strings, so the type is checked separately
    // to show that hours are plain integers without the colon of the minutes.
    EXPECT_EQ(hours.index(0, 0).data(Qt::DisplayRole).type(), QVariant::Int);
}

TEST_F(ZrTimeEditWidgetTest, IndexOfTimeMapsAMinuteBetweenStepsToTheStepBelow)
{
    struct Case {
        int mode;
        QTime time;
        int row;
        int column;
    };
    // Minute 7 in mode 1 gives step 7 / 5 = 1, hence cell 0/1. In mode 2 the same minute is row 7
    // / 5 = 1, column 7 % 5 = 2. Minute 59 rounds down to step 11, the last cell of the step grid,
    // and never runs over into the next hour.
    const Case cases[] = {
        {0, QTime(10, 7), 0, 10}, {0, QTime(23, 59), 1, 11}, {0, QTime(0, 0), 0, 0},
        {1, QTime(10, 7), 0, 1},  {1, QTime(10, 59), 1, 5},  {1, QTime(10, 30), 1, 0},
        {2, QTime(10, 7), 1, 2},  {2, QTime(10, 59), 11, 4},
    };
    for (const Case &c : cases) {
        ZrTimeEditTableModel model(c.mode);
        const QModelIndex index = model.indexOfTime(c.time);
        EXPECT_EQ(index.row(), c.row) << c.mode << " " << qPrintable(c.time.toString());
        EXPECT_EQ(index.column(), c.column) << c.mode << " " << qPrintable(c.time.toString());
    }
    for (int mode : {0, 1, 2})
        EXPECT_FALSE(ZrTimeEditTableModel(mode).indexOfTime(QTime()).isValid()) << mode;
}

TEST_F(ZrTimeEditWidgetTest, SelectingTenOhSevenMarksTheStepBelowAndTheDetailedGridKeepsIt)
{
    ZrTimeEditWidget picker;
    const TimePickerParts parts = timePickerParts(picker);
    ASSERT_TRUE(parts.hours && parts.minutes && parts.detail);
    // The minute view's model is watched here because setDetailed and the arrow button change its
    // grid while the view is using it.
    const auto contract = ZrTest::expectModelContract(parts.minutes->model());

    EXPECT_FALSE(picker.selectTime(QTime()));
    EXPECT_FALSE(picker.currentTime().isValid());
    ASSERT_TRUE(picker.selectTime(QTime(10, 7)));
    EXPECT_EQ(parts.hours->currentIndex(), parts.hours->model()->index(0, 10));
    EXPECT_EQ(parts.minutes->currentIndex(), parts.minutes->model()->index(0, 1));
    // The time is that of the marked cells, so the two minutes above the step are lost: 10:07
    // reads as 10:05.
    EXPECT_EQ(picker.currentTime(), QTime(10, 5));
    EXPECT_TRUE(parts.hours->selectionModel()->isSelected(parts.hours->currentIndex()));

    // A new picker starts with the step grid, so this call changes nothing and returns false.
    EXPECT_FALSE(picker.setDetailed(false));
    EXPECT_FALSE(picker.isDetailed());
    EXPECT_TRUE(picker.setDetailed(true));
    EXPECT_TRUE(picker.isDetailed());
    EXPECT_TRUE(parts.detail->isChecked());
    // Minute 5 moves from step cell 0/1 to minute cell 1/0, because each detailed row holds five
    // minutes. The marked 10:05 is carried over, not the 10:07 first asked for.
    EXPECT_EQ(parts.minutes->currentIndex(), parts.minutes->model()->index(1, 0));
    EXPECT_EQ(picker.currentTime(), QTime(10, 5));
    EXPECT_FALSE(picker.setDetailed(true));

    // The arrow button switches back.
    parts.detail->click();
    EXPECT_FALSE(picker.isDetailed());
    EXPECT_FALSE(parts.detail->isChecked());
    EXPECT_EQ(parts.minutes->currentIndex(), parts.minutes->model()->index(0, 1));
}

TEST_F(ZrTimeEditWidgetTest, GridsFillTheWidthWithRowsOfTwentyScaledPixels)
{
    // Factor 1 has to run first, because the loop never turns the double resolution off again.
    for (const int factor : {1, 2}) {
        if (factor == 2)
            useDoubleDpi();
        ZrTimeEditWidget picker;
        int resized = 0;
        // Set before the picker is shown, so that size changes during the first layout are counted
        // too.
        picker.setSizeChangedCallback([&resized] { ++resized; });
        picker.selectTime(QTime(14, 35));
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        const TimePickerParts parts = timePickerParts(picker);
        EXPECT_GE(resized, 1) << factor;
        EXPECT_EQ(picker.width(), 300 * factor);
        EXPECT_EQ(parts.hours->height(), 40 * factor);
        EXPECT_EQ(parts.minutes->height(), 40 * factor);
        // Twelve hour columns share 300 pixels at 25 each and six step columns at 50 each; both
        // double with the factor.
        EXPECT_EQ(parts.hours->columnWidth(11), 300 * factor / 12);
        EXPECT_EQ(parts.minutes->columnWidth(5), 300 * factor / 6);
        EXPECT_EQ(parts.minutes->rowHeight(1), 20 * factor);
        grab(picker, factor == 1 ? "TimeEditWidget-Steps" : "TimeEditWidget-Steps-2x");

        // The number of calls made while showing is not fixed, so only the growth after the click
        // is tested.
        const int before = resized;
        parts.detail->click();
        EXPECT_GT(resized, before) << factor;
        // Twelve rows of 20 pixels make 240, while the hour grid stays at two rows and the
        // picker's height is the plain sum of its three parts.
        EXPECT_EQ(parts.minutes->height(), 240 * factor);
        EXPECT_EQ(parts.minutes->columnWidth(4), 300 * factor / 5);
        EXPECT_EQ(parts.hours->height(), 40 * factor);
        EXPECT_EQ(picker.height(), parts.hours->height() + parts.minutes->height() + parts.detail->height());
        grab(picker, factor == 1 ? "TimeEditWidget-Minutes" : "TimeEditWidget-Minutes-2x");
    }
}

TEST_F(ZrTimeEditWidgetTest, AMinuteClickPicksTheTimeOfTheSelectedHour)
{
    ZrTimeEditWidget picker;
    QList<QTime> picked;
    picker.setTimeSelectedCallback([&picked](const QTime &time) { picked << time; });
    QSignalSpy changed(&picker, &ZrTimeEditWidget::timeChanged);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    const TimePickerParts parts = timePickerParts(picker);

    // No hour selected yet: the minute alone gives an invalid time, also when the focus made the
    // first hour current without selecting it.
    parts.hours->setFocus();
    // Drops whatever cell the focus made current. The next call then sets the first hour as
    // current with NoUpdate, which leaves it unselected.
    parts.hours->setCurrentIndex(QModelIndex());
    parts.hours->selectionModel()->setCurrentIndex(parts.hours->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    clickCell(parts.minutes, 1, 2);
    // The signal and the callback both fire for a minute click even though there is no usable
    // time, so receivers must expect an invalid QTime.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toTime().isValid());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_FALSE(picked.at(0).isValid());

    // An hour click only selects the hour.
    clickCell(parts.hours, 1, 1);
    EXPECT_EQ(changed.count(), 1);
    clickCell(parts.minutes, 1, 2);
    ASSERT_EQ(changed.count(), 2);
    // Hour cell 1/1 is 12 + 1 = 13 and step cell 1/2 is (6 + 2) * 5 = 40.
    EXPECT_EQ(changed.at(1).at(0).toTime(), QTime(13, 40));
    EXPECT_EQ(picked.value(1), QTime(13, 40));

    parts.detail->click();
    // The selected hour survives the switch to single minutes: cell 4/3 is 4 * 5 + 3 = 23, giving
    // 13:23.
    clickCell(parts.minutes, 4, 3);
    EXPECT_EQ(picked.value(2), QTime(13, 23));
}
