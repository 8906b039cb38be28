/*
 * Checks the bar chart from its data up to its pixels. The first tests fill the model with items
 * and bars and read it through the plain Qt interface, watching rounding, column counts, signals
 * and ownership. A view fixture with known values then checks scaling, bar rectangles, the legend,
 * titles and cursor moves. The delegates are painted onto small images on their own, and the last
 * tests grab the whole view and look at single pixels. Expected sizes are mostly worked out from
 * the view's own measures, so they hold for different fonts and styles.
 */
#include "ZrBarChartModel.h"
#include "ZrBarChartModelBar.h"
#include "ZrBarChartModelItem.h"
#include "ZrBarChartView.h"
#include "ZrChartDelegate.h"
#include "ZrControlsTestSupport.h"
#include "ZrModelContract.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace BarChartTests {

using BarChartTest = ZrWidgetTest;

// Reads a cell by way of its index, as a view does. A position outside the model gives an invalid
// index and with it an invalid QVariant, which the checks for empty cells use.
QVariant cell(QAbstractItemModel &model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role);
}

TEST_F(BarChartTest, BarsShowTheirPercentageRoundedHalfUpOrTheirValue)
{
    struct Case
    {
        int value;
        int total;
        int percent;
    };
    // Halves go up towards positive infinity: 1 of 200 is 0.5 and gives 1, while -1 of 200 is -0.5
    // and gives 0. A total of 0 gives 0 without dividing, so the cell for 7 of 0 shows the value
    // 7.
    const Case cases[] = {{1, 3, 33}, {1, 200, 1}, {2, 3, 67}, {-1, 200, 0}, {7, 0, 0}, {0, 5, 0}};
    ZrBarChartModel chart;
    QAbstractItemModel &model = chart;
    ZrBarChartModelItem *item = chart.addItem();
    for (const Case &c : cases)
        item->addBar(Qt::red, "bar", c.value, c.total);
    for (int column = 0; column < int(std::size(cases)); ++column) {
        const Case &c = cases[column];
        EXPECT_EQ(item->barAt(column)->percentValue(), c.percent) << c.value << "/" << c.total;
        // The value stands in for a percentage of 0.
        EXPECT_EQ(cell(model, 0, column).toInt(), c.percent ? c.percent : c.value) << c.value << "/" << c.total;
    }

    ZrBarChartModelBar *bar = item->barAt(0);
    bar->setColor(QColor(1, 2, 3));
    EXPECT_TRUE(bar->standardToolTip().contains("background-color:rgb(1,2,3);"));
    EXPECT_TRUE(bar->standardToolTip().contains("<td>%4</td>"));
    // The pixmap is null when the icon resource is not linked into the program.
    EXPECT_FALSE(QPixmap(":/Icons/border.png").isNull());
}

TEST_F(BarChartTest, ColumnsFollowTheWidestItemAndHiddenBarsCutTheListShort)
{
    ZrBarChartModel chart;
    QAbstractItemModel &model = chart;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    const auto contract = ZrTest::expectModelContract(&chart);
    QSignalSpy inserted(&chart, &QAbstractItemModel::rowsInserted);
    // A null item is ignored: no row appears and no signal is sent.
    chart.addItem(nullptr);
    EXPECT_EQ(inserted.count(), 0);

    ZrBarChartModelItem *two = chart.addItem();
    two->setItemDescription("two");
    two->addBar(Qt::red, "a", 1);
    QLinearGradient gradient(0, 0, 0, 10);
    gradient.setColorAt(0, Qt::blue);
    two->addBar()->setGradient(gradient);
    ZrBarChartModelItem *five = chart.addItem();
    for (int i = 0; i < 5; ++i)
        five->addBar(Qt::green, QString::number(i), i, 10);
    // The item with the most bars sets the column count for all rows. Row 0 has two bars, so its
    // columns 2 to 4 exist but return nothing for the roles tried below.
    EXPECT_EQ(model.columnCount(), 5);
    for (int column = 2; column < 5; ++column) {
        for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::EditRole), int(Qt::ToolTipRole), int(Qt::UserRole)})
            EXPECT_FALSE(cell(model, 0, column, role).isValid()) << column << " " << role;
    }
    // A bar with a plain colour hands out a QColor, and one with a gradient hands out a QBrush, so
    // readers of this role must accept both types.
    EXPECT_EQ(cell(model, 0, 0, Qt::DecorationRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(cell(model, 0, 1, Qt::DecorationRole).userType(), QMetaType::QBrush);
    EXPECT_EQ(cell(model, 0, 1, Qt::DecorationRole).value<QBrush>().gradient()->stops(), gradient.stops());
    // UserRole is true where a bar stands and invalid in the empty cells, which tells the two
    // apart.
    EXPECT_TRUE(cell(model, 1, 4, Qt::UserRole).toBool());
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "two");
    EXPECT_FALSE(model.headerData(2, Qt::Vertical).isValid());
    // Horizontal sections are numbered from 1, so section 1 reads 2. Vertical sections carry the
    // item descriptions and end with the last row.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toInt(), 2);

    // A hidden first bar: one visible bar, shown nowhere.
    two->barAt(0)->setVisible(false);
    // The count covers visible bars only, yet it also limits barAt(). Index 0 still leads to the
    // hidden bar, while index 1, where the visible one stands, is already out of range.
    EXPECT_EQ(two->barCount(), 1);
    EXPECT_EQ(chart.itemAt(0, 0), two->barAt(0));
    EXPECT_FALSE(cell(model, 0, 0, Qt::UserRole).isValid());
    EXPECT_EQ(two->barAt(1), nullptr);
    EXPECT_EQ(chart.itemAt(0, 1), nullptr);
    EXPECT_EQ(chart.itemAt(5, 0), nullptr);
}

TEST_F(BarChartTest, RemovalsAreAnnouncedAndTheModelDeletesWhatItStillOwns)
{
    QPointer<ZrBarChartModelItem> kept;
    QPointer<ZrBarChartModelItem> owned;
    // Declared outside the block so that it outlives the model, and with it the item that has this
    // object as its parent.
    QObject owner;
    {
        ZrBarChartModel model;
        QAbstractItemModel &base = model;
        const auto contract = ZrTest::expectModelContract(&model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        for (int i = 0; i < 4; ++i)
            model.addItem()->addBar(Qt::red, "bar", i);

        // Taking an item hands it to the caller, who has to delete it; removeItem() below deletes
        // the item itself.
        std::unique_ptr<ZrBarChartModelItem> taken(model.takeItem(0));
        ASSERT_TRUE(taken);
        // After the first take three rows are left, so row 3 is out of range. The result is null
        // and no removal is announced.
        EXPECT_EQ(model.takeItem(3), nullptr);
        QPointer<ZrBarChartModelItem> second = model.addItem();
        model.removeItem(second);
        EXPECT_TRUE(second.isNull());
        // One removal comes from takeItem() and one from removeItem(). The rows went from 4 to 3,
        // up to 4 with the added item, and back to 3.
        EXPECT_EQ(removed.count(), 2);
        EXPECT_EQ(base.rowCount(), 3);

        // Clearing is announced as one reset, not as a removal of rows.
        model.clear();
        EXPECT_EQ(reset.count(), 1);
        EXPECT_EQ(base.rowCount(), 0);

        // The two items differ in their owner. One is made by the model and dies with it, the
        // other was given a parent of its own and survives.
        owned = model.addItem();
        kept = new ZrBarChartModelItem(&owner);
        model.addItem(kept);
    }
    EXPECT_TRUE(owned.isNull());
    EXPECT_FALSE(kept.isNull());
}

// Protected steps in reach.
class ChartView : public ZrBarChartView
{
public:
    using ZrBarChartView::chartTitleSize;
    using ZrBarChartView::updateGeometries;
    // CursorAction is protected in Qt's view class, so its values are repeated here under public
    // names that the case table can use.
    enum Move {
        Up = MoveUp,
        Down = MoveDown,
        Left = MoveLeft,
        Right = MoveRight,
        Next = MoveNext,
        Home = MoveHome,
        Previous = MovePrevious,
    };
    // Casts back to Qt's type, which works because each name above was given the original value.
    QModelIndex move(Move action) { return moveCursor(CursorAction(action), Qt::NoModifier); }
};

// Two groups of two bars (values 40, 120 and 10, 60), descriptions below a third of the width.
class BarChartViewTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        const int values[2][2] = {{40, 120}, {10, 60}};
        for (int row = 0; row < 2; ++row) {
            ZrBarChartModelItem *item = model.addItem();
            item->setItemDescription(QString("Group %1").arg(row));
            item->addBar(QColor(220, 40, 40), "Red", values[row][0])->setToolTip("red");
            item->addBar(QColor(40, 40, 220), "Blue", values[row][1]);
        }
        view.setModel(&model);
        view.setXTitle("Months");
        view.setYTitle("Sales");
        view.resize(400, 300);
        view.show();
    }

    // Declared before the view, so the view is destroyed first and does not outlive its model.
    ZrBarChartModel model;
    ChartView view;
};

TEST_F(BarChartViewTest, MaximumRoundsUpToAMultipleOfTheGridLines)
{
    struct Case
    {
        unsigned lines;
        int value;
        int maximum;
    };
    // The maximum is the next multiple of the line count strictly above the value: with 5 lines,
    // 99 gives 100, but 100 gives 105. With 0 lines the step is 1, so 7 gives 8.
    const Case cases[] = {{5, 100, 105}, {5, 99, 100}, {5, 2, 5}, {5, 4, 5}, {3, 9, 12}, {0, 7, 8}};
    for (const Case &c : cases) {
        // The line count has to be set first, because the rounding of the maximum uses it.
        view.setVerticalGridLines(c.lines);
        view.setMaximumValue(c.value);
        EXPECT_EQ(view.maximumValue(), c.maximum) << c.lines << " lines, " << c.value;
    }
}

TEST_F(BarChartViewTest, BarsTakeOneOfFiveSlotsAndClipAtTheMaximum)
{
    // Comes out as 100 after rounding, which is the divisor in the height check below.
    view.setMaximumValue(99);
    const int iw = view.itemWidth();
    ASSERT_GT(iw, 20);
    // A group is split into five slots. With a group width of 50 a slot is 10, a bar is 8 wide,
    // the second bar starts 11 to the right of the first, and the next group starts 75 further on.
    const int bw = iw / 5;
    const QRect red0 = view.visualRect(model.index(0, 0));
    const QRect blue0 = view.visualRect(model.index(0, 1));
    const QRect red1 = view.visualRect(model.index(1, 0));
    EXPECT_EQ(red0.width(), bw * 4 / 5);
    EXPECT_EQ(blue0.x() - red0.x(), int(bw * 1.1));
    EXPECT_EQ(red1.x() - red0.x(), iw * 3 / 2);
    // 120 is above the maximum of 100: the full chart height, on the same base.
    EXPECT_EQ(blue0.height(), view.chartSize().height());
    EXPECT_EQ(red0.bottom(), blue0.bottom());
    EXPECT_EQ(red0.height(), qRound(40.0 * view.chartSize().height() / 100));

    EXPECT_EQ(view.indexAt(red0.center()), model.index(0, 0));
    EXPECT_FALSE(view.indexAt(QPoint(1, 1)).isValid());

    // No range: no bars, and no division by zero.
    view.setMinimumValue(100);
    EXPECT_EQ(view.visualRect(model.index(0, 0)).height(), 0);
}

TEST_F(BarChartViewTest, TheLegendGivesWayWhenItNeedsAThirdOrMore)
{
    // Called by hand so that the widths read next belong to the current descriptions.
    view.updateGeometries();
    const int width = view.legendWidth();
    EXPECT_GT(width, 0);
    // Legend and chart share the width, so their sum is the whole of which the legend must stay
    // below a third.
    EXPECT_LT(width, (width + view.chartSize().width()) / 3);

    // Sixty wide letters push the legend over its limit, and it is dropped entirely instead of
    // being shortened.
    model.itemAt(0, 0)->setDescription(QString(60, 'W'));
    view.updateGeometries();
    EXPECT_EQ(view.legendWidth(), 0);
}

TEST_F(BarChartViewTest, ATitleWithoutItsFlagIsNeitherSizedNorAnnounced)
{
    QSignalSpy changed(&view, &ZrBarChartView::chartTitleChanged);
    // The margin height of 14 differs from the 10 expected without the flag, so the checks can
    // tell which of the two the title height follows.
    view.setCanvasMargins(QSize(15, 14));
    view.setChartTitle("Title");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(view.chartTitleSize().height(), 10);

    view.setFlags(view.flags() | ZrBarChartView::ShowChartTitle);
    // With the flag set, a new text is announced once, and repeating the same text sends nothing.
    view.setChartTitle("Other");
    view.setChartTitle("Other");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view.chartTitleSize().height(), view.canvasMargins().height());
    EXPECT_FALSE(view.chartTitle(Qt::FontRole).isValid());
}

TEST_F(BarChartViewTest, CursorMovesStayInTheChart)
{
    ZrBarChartModelItem *third = model.addItem();
    third->addBar(Qt::red, "x", 5);
    third->addBar(Qt::red, "y", 5);
    third->addBar(Qt::red, "z", 5);
    // Three rows, three columns (rows 0 and 1 have two bars).
    struct Case
    {
        int row;
        int column;
        ChartView::Move action;
        int toRow;
        int toColumn;
    };
    // Up and Down keep the column and stop at the outer rows. Left from column 0 goes to the last
    // column of the row above, so (1, 0) leads to (0, 2) although row 0 has only two bars; at (0,
    // 0) it stays. Home and Previous leave the index where it is.
    const Case cases[] = {
        {1, 1, ChartView::Up, 0, 1},       {0, 1, ChartView::Up, 0, 1},
        {1, 0, ChartView::Down, 2, 0},     {2, 0, ChartView::Down, 2, 0},
        {2, 1, ChartView::Right, 2, 2},    {2, 2, ChartView::Right, 2, 2},
        {1, 0, ChartView::Left, 0, 2},     {0, 0, ChartView::Left, 0, 0},
        {2, 2, ChartView::Left, 2, 1},     {0, 2, ChartView::Next, 1, 1},
        {0, 0, ChartView::Next, 0, 1},     {2, 2, ChartView::Next, 2, 2},
        {1, 1, ChartView::Home, 1, 1},     {1, 1, ChartView::Previous, 1, 1},
    };
    for (const Case &c : cases) {
        // The move starts from the current index, so each case has to set it first.
        view.setCurrentIndex(model.index(c.row, c.column));
        const QModelIndex to = view.move(c.action);
        EXPECT_EQ(to, model.index(c.toRow, c.toColumn)) << c.row << "," << c.column << " action " << c.action;
    }
}

// Keeps the brush that the painter holds when the shape is about to be drawn. By then paint() has
// chosen it, and nothing drawn later can hide the choice.
class RecordingDelegate : public ZrBarChartDelegate
{
public:
    using ZrBarChartDelegate::ZrBarChartDelegate;
    void paintShape(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        brush = painter->brush();
        ZrBarChartDelegate::paintShape(painter, option, index);
    }
    // Mutable because paintShape() is const in the base class.
    mutable QBrush brush;
};

// Paints one cell with the given decoration and state and returns the brush in use. The cell
// covers 20 by 20 pixels starting at (10, 10) on a white canvas, which is copied out when the
// caller passes an image.
QBrush paintedBrush(const QVariant &decoration, QStyle::State state, QImage *image = nullptr)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), decoration, Qt::DecorationRole);
    RecordingDelegate delegate(nullptr);
    QImage canvas(40, 40, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setPen(Qt::NoPen);
    // Yellow serves as a marker: it comes back only if the delegate sets no brush of its own.
    painter.setBrush(Qt::yellow);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 10, 20, 20);
    option.state = state;
    delegate.paint(&painter, option, model.index(0, 0));
    // Painting has to be finished before the canvas is copied.
    painter.end();
    if (image)
        *image = canvas;
    return delegate.brush;
}

TEST_F(BarChartTest, DelegateFillsFromTheDecoration)
{
    QImage image;
    QBrush brush = paintedBrush(QColor(200, 0, 0), QStyle::State_Selected, &image);
    EXPECT_EQ(brush.color(), QColor(200, 0, 0, 127));
    EXPECT_EQ(brush.style(), Qt::SolidPattern);
    // Half alpha over white.
    EXPECT_NEAR(qGreen(image.pixel(20, 20)), 128, 2);

    brush = paintedBrush(QColor(200, 0, 0), QStyle::State_HasFocus, &image);
    EXPECT_EQ(brush.style(), Qt::Dense4Pattern);
    // The dense pattern leaves out every other pixel, so two neighbours must differ.
    EXPECT_NE(image.pixel(20, 20), image.pixel(21, 20));

    QLinearGradient gradient(0, 5, 0, 100);
    gradient.setColorAt(0, Qt::green);
    gradient.setColorAt(1, Qt::black);
    brush = paintedBrush(QBrush(gradient), QStyle::State_HasFocus);
    EXPECT_EQ(brush.style(), Qt::Dense4Pattern);
    // Focus replaces the gradient by the dense pattern in green, the colour of its first stop.
    EXPECT_EQ(brush.color(), QColor(Qt::green));
    brush = paintedBrush(QBrush(gradient), QStyle::State_None);
    // The cast below is valid only for a linear gradient brush, so any other style has to end the
    // test here.
    ASSERT_EQ(brush.style(), Qt::LinearGradientPattern);
    const auto *made = static_cast<const QLinearGradient *>(brush.gradient());
    EXPECT_EQ(made->start(), QPointF(0, 5));
    // The start is kept, but the end moves from 100 to 20, the size of the cell, so the gradient
    // runs out within the bar.
    EXPECT_EQ(made->finalStop(), QPointF(0, 20));

    // Neither a colour nor a brush: the painter's brush stays.
    EXPECT_EQ(paintedBrush(QVariant(42.5), QStyle::State_None).color(), QColor(Qt::yellow));
}

TEST_F(BarChartTest, LineAndPointDelegatesDrawADotOnTheTopEdge)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QColor(Qt::black), Qt::DecorationRole);
    ZrBarChartLineDelegate line(nullptr);
    ZrBarChartPointDelegate point(nullptr);
    for (ZrChartDelegate *delegate : std::initializer_list<ZrChartDelegate *> {&line, &point}) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 20, 10, 15);
        delegate->paint(&painter, option, model.index(0, 0));
        painter.end();
        // Radius 2 about (15, 20): the box (13, 18, 5, 5).
        QRect inked;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Pixels darker than the middle count as ink, which leaves out the faint edges of
                // a smoothed dot. The rectangle grows to enclose them all.
                if (qRed(image.pixel(x, y)) < 128)
                    inked |= QRect(x, y, 1, 1);
            }
        }
        // Also fails when nothing was drawn, since contains() is false for a null rectangle. The
        // width check below rules out a single stray pixel.
        EXPECT_TRUE(QRect(13, 18, 5, 5).contains(inked)) << inked.x() << "," << inked.y() << " " << inked.width();
        EXPECT_TRUE(inked.contains(QPoint(15, 20)));
        EXPECT_GE(inked.width(), 3);
    }
}

TEST_F(BarChartViewTest, PaintsBarsSelectionAndDescriptions)
{
    const QImage plain = grab(view, "ItemViews/BarChart");
    const QRect red0 = view.visualRect(model.index(0, 0));
    const QPoint inside = red0.center();
    EXPECT_EQ(QColor(plain.pixel(inside)), QColor(220, 40, 40));

    view.setFlags(view.flags() | ZrBarChartView::ShowSelection);
    view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
    const QImage selected = grab(view, "ItemViews/BarChartSelected");
    // The plain bar has a green value of 40 at this point, so more than 100 means that the
    // background shows through the selected fill.
    EXPECT_GT(qGreen(selected.pixel(inside)), 100);

    // A description wider than its short bar is high starts 4 pixels above it, reading upwards.
    view.setFlags(0);
    view.setBarTextAlignment(Qt::AlignVCenter);
    model.itemAt(1, 0)->setDescription("A long description");
    const QRect shortBar = view.visualRect(model.index(1, 0));
    // The text turns upright only if it is wider than the bar is high, so the rest of the test
    // depends on this.
    ASSERT_LT(shortBar.height(), view.fontMetrics().horizontalAdvance("A long description"));
    const QImage vertical = grab(view, "ItemViews/BarChartVerticalText");
    // Rows are scanned downwards, so the last hit is the lowest one. Without any ink the value
    // stays -1 and fails the second limit below.
    int lowestInk = -1;
    for (int y = 0; y < shortBar.top(); ++y) {
        for (int x = shortBar.center().x() - 20; x <= shortBar.center().x() + 8; ++x) {
            const QRgb pixel = vertical.pixel(x, y);
            // All three channels must be dark. The red and blue bars each have one channel at 220,
            // so they do not count as text.
            if (qRed(pixel) < 120 && qGreen(pixel) < 120 && qBlue(pixel) < 120)
                lowestInk = y;
        }
    }
    // The text may end 4 to 7 pixels above the bar; the spare 3 allow for empty space at the edge
    // of the first letter.
    EXPECT_LE(lowestInk, shortBar.top() - 4);
    EXPECT_GE(lowestInk, shortBar.top() - 7);
}

TEST_F(BarChartViewTest, DpiAwareSizesDoubleAtTwice)
{
    view.setDpiAwareFixedSize(200, 100);
    EXPECT_EQ(view.size(), QSize(200, 100));
    useDoubleDpi();
    // Set again after the switch: the same arguments now mean 400 by 200 pixels.
    view.setDpiAwareFixedSize(200, 100);
    EXPECT_EQ(view.size(), QSize(400, 200));
}

} // namespace BarChartTests
