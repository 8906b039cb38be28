/*
 * Checks item delegates by recording what they ask the application style to draw, and by reading
 * pixels where only the screen shows the result. The recording style notes elements, item states
 * and progress bar values, then passes the drawing on to Fusion. paintCell() empties these records
 * and paints one index into an image, so a test must read them before it paints the next cell. The
 * tests for grid lines and HTML text show real views instead and sample the grabbed pictures.
 */
#include "ZrControlsTestSupport.h"
#include "ZrCurrentTotalProgressDelegate.h"
#include "ZrDelegates.h"
#include "ZrIconMetaTypes.h"
#include "ZrItemHtmlDelegate.h"
#include "ZrStyledItemDelegate.h"

#include <QListView>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionProgressBar>
#include <QTableView>
#include <QTreeView>

namespace {

// Records what the delegates ask the style to draw.
class RecordingStyle : public QProxyStyle
{
public:
    // The proxy owns the Fusion style and is set as its proxy, so primitives that Fusion draws
    // inside a control come back through this class and are recorded too.
    RecordingStyle()
        : QProxyStyle(QStyleFactory::create("Fusion"))
    {
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        controls << element;
        if (element == CE_ItemViewItem)
            itemStates << option->state;
        if (element == CE_ProgressBar) {
            // The cast is valid only for this element, for which Qt passes a progress bar option.
            const auto *bar = static_cast<const QStyleOptionProgressBar *>(option);
            barTexts << bar->text;
            // The point is just a pair here: x holds the progress, y the maximum.
            barValues << QPoint(bar->progress, bar->maximum);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        primitives << element;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // A fixed value makes the row height tests independent of the platform's icon size.
        if (metric == PM_ListViewIconSize)
            return listIconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // Empties the records only; listIconSize is a setting and keeps its value.
    void clear()
    {
        controls.clear();
        primitives.clear();
        barTexts.clear();
        barValues.clear();
        itemStates.clear();
    }

    // Mutable because the style's drawing functions are const.
    mutable QList<ControlElement> controls;
    mutable QList<PrimitiveElement> primitives;
    mutable QStringList barTexts;
    mutable QList<QPoint> barValues;
    mutable QList<QStyle::State> itemStates;
    int listIconSize = 16;
};

class DelegateTest : public ZrWidgetTest
{
protected:
    // Each test gets a fresh style, so neither records nor a changed icon size carry over from one
    // test to the next.
    void SetUp() override
    {
        style = new RecordingStyle;
        QApplication::setStyle(style);
    }

    // Paints one cell the way a view would, without a widget: the application style draws.
    void paintCell(QAbstractItemDelegate &delegate, const QModelIndex &index, QStyle::State extra = {})
    {
        QImage image(200, 22, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        // Takes palette, font and state from a widget that is never shown.
        option.initFrom(&host);
        option.rect = QRect(0, 0, 200, 22);
        option.widget = nullptr;
        option.state |= QStyle::State_Enabled | extra;
        style->clear();
        delegate.paint(&painter, option, index);
    }

    QWidget host;
    // Owned by QApplication, which deletes it as soon as another style is set; the pointer must
    // not be used after that.
    RecordingStyle *style = nullptr;
    QStandardItemModel model;
};

int countOf(const QList<QStyle::PrimitiveElement> &list, QStyle::PrimitiveElement element)
{
    return int(list.count(element));
}

} // namespace

TEST_F(DelegateTest, APlainCellIsOneStyleCallThenTheGrid)
{
    model.appendRow(new QStandardItem("plain"));
    ZrStyledItemDelegate delegate;
    paintCell(delegate, model.index(0, 0));
    // The whole list is compared, so any further control, even a second item call, fails the test.
    EXPECT_EQ(style->controls, QList<QStyle::ControlElement>({QStyle::CE_ItemViewItem}));
    EXPECT_EQ(countOf(style->primitives, QStyle::PE_IndicatorCheckBox), 0);

    // An invalid index must cause no style call at all, not even for a background.
    paintCell(delegate, QModelIndex());
    EXPECT_TRUE(style->controls.isEmpty());
    EXPECT_TRUE(style->primitives.isEmpty());

    EXPECT_TRUE(delegate.getShowGrid());
    // The return value tells whether the setting changed: the grid is on at first, so true changes
    // nothing and false does.
    EXPECT_FALSE(delegate.setShowGrid(true));
    EXPECT_TRUE(delegate.setShowGrid(false));
    EXPECT_FALSE(delegate.getShowGrid());
}

TEST_F(DelegateTest, ShownDisabledFlagDrawsTheCellDisabled)
{
    auto *item = new QStandardItem("off");
    // The item stays enabled for Qt, so the disabled look can come only from the additional flag.
    // The second row, without that flag, is the counterpart.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemFlags(ItemIsShownDisabled));
    model.appendRow(item);
    model.appendRow(new QStandardItem("on"));
    ZrStyledItemDelegate delegate;
    paintCell(delegate, model.index(0, 0));
    ASSERT_EQ(style->itemStates.size(), 1);
    EXPECT_FALSE(style->itemStates.first().testFlag(QStyle::State_Enabled));
    paintCell(delegate, model.index(1, 0));
    ASSERT_EQ(style->itemStates.size(), 1);
    EXPECT_TRUE(style->itemStates.first().testFlag(QStyle::State_Enabled));
}

TEST_F(DelegateTest, RadioFlagDrawsARadioButtonOnlyWithACheckState)
{
    // The last two numbers are the expected radio buttons and check boxes. The radio flag only
    // picks the kind of mark: with a check state it replaces the box, without one nothing is
    // drawn.
    struct Case
    {
        bool radio;
        bool checkable;
        int radios;
        int boxes;
    };
    const Case cases[] = {
        {false, true, 0, 1},
        {true, true, 1, 0},
        {true, false, 0, 0},
    };
    ZrStyledItemDelegate delegate;
    for (const Case &c : cases) {
        // Removes the item of the previous case, so that index (0, 0) is the new one.
        model.clear();
        auto *item = new QStandardItem("mark");
        // Without data under the check state role the item has no mark, whatever its flags say.
        if (c.checkable)
            item->setData(Qt::Checked, Qt::CheckStateRole);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (c.checkable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags)
                       | (c.radio ? Qt::ItemFlags(ItemIsCheckableRadio) : Qt::NoItemFlags));
        model.appendRow(item);
        paintCell(delegate, model.index(0, 0));
        EXPECT_EQ(countOf(style->primitives, QStyle::PE_IndicatorRadioButton), c.radios) << c.radio << c.checkable;
        EXPECT_EQ(countOf(style->primitives, QStyle::PE_IndicatorCheckBox), c.boxes) << c.radio << c.checkable;
        // The text part is one item call without check or icon.
        EXPECT_EQ(style->controls.count(QStyle::CE_ItemViewItem), 1);
    }
}

TEST_F(DelegateTest, AdditionalIconsGoThroughTheLeftPart)
{
    auto *item = new QStandardItem("icons");
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // The additional icons travel as one list under their own role, apart from the normal
    // decoration.
    item->setData(QVariant::fromValue(QList<ZrIcon>({ZrIcon(QIcon(red)), ZrIcon(QIcon(red))})), Qt::UserRole + 23);
    model.appendRow(item);
    ZrStyledItemDelegate delegate;
    paintCell(delegate, model.index(0, 0));
    EXPECT_EQ(style->controls.count(QStyle::CE_ItemViewItem), 1);
    // The background panel has to be drawn as well, at least once, beside the single item call for
    // the text.
    EXPECT_GE(countOf(style->primitives, QStyle::PE_PanelItemViewItem), 1);
    // Looking the types up by name must give the same ids as the compiled types, which holds only
    // if they are registered under exactly these names.
    EXPECT_EQ(QMetaType::type("QList<ZrIcon>"), qMetaTypeId<QList<ZrIcon>>());
    EXPECT_EQ(QMetaType::type("ZrIcon"), qMetaTypeId<ZrIcon>());
}

TEST_F(DelegateTest, ProgressBarWhileRunningNormalCellOtherwise)
{
    // A null text marks a case that expects the normal cell. A bar appears for 3 of 10 and also
    // for 12 of 10, but not once both numbers are equal, nor with a total of 0.
    struct Case
    {
        int current;
        int total;
        const char *text;
    };
    const Case cases[] = {
        {3, 10, "3 / 10"},
        {12, 10, "12 / 10"},
        {10, 10, nullptr},
        {5, 0, nullptr},
    };
    ZrCurrentTotalProgressDelegate delegate;
    for (const Case &c : cases) {
        model.clear();
        auto *item = new QStandardItem("task");
        item->setData(c.current, Qt::UserRole + 20);
        item->setData(c.total, Qt::UserRole + 21);
        model.appendRow(item);
        paintCell(delegate, model.index(0, 0));
        if (c.text) {
            EXPECT_EQ(style->barTexts, QStringList({c.text})) << c.current << "/" << c.total;
            // The values reach the bar unclamped: for 12 of 10 the progress is 12 with a maximum
            // of 10.
            EXPECT_EQ(style->barValues.value(0), QPoint(c.current, c.total));
            // The bar replaces the item call, so the item's own text "task" is not drawn beneath
            // it.
            EXPECT_EQ(style->controls.count(QStyle::CE_ItemViewItem), 0);
        } else {
            EXPECT_TRUE(style->barTexts.isEmpty()) << c.current << "/" << c.total;
            EXPECT_EQ(style->controls.count(QStyle::CE_ItemViewItem), 1);
        }
    }
}

TEST_F(DelegateTest, GridLinesAndRowHeightOnScreen)
{
    // 22 scaled, or 1.25 list icons when that is more.
    EXPECT_EQ(ZrDelegates::GetDefaultRowHeight(), 22);
    // 24 times 1.25 gives 30, which beats 22; the usual 16 gives only 20, so 22 wins.
    style->listIconSize = 24;
    EXPECT_EQ(ZrDelegates::GetDefaultRowHeight(), 30);
    style->listIconSize = 16;
    useDoubleDpi();
    EXPECT_EQ(ZrDelegates::GetDefaultRowHeight(), 44);
    // Back to normal scale, since the view below expects rows of 22 pixels and not 44.
    ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0);

    QTreeView view;
    view.setRootIsDecorated(false);
    // setItemDelegate() does not take ownership, so the view is given as parent to delete the
    // delegate.
    auto *delegate = new ZrStyledItemDelegate(&view);
    view.setItemDelegate(delegate);
    for (int r = 0; r < 3; ++r)
        model.appendRow({new QStandardItem(QString("row %1").arg(r)), new QStandardItem("second")});
    view.setModel(&model);
    view.resize(300, 150);
    view.show();
    const QRect cell = view.visualRect(model.index(1, 0));
    EXPECT_EQ(cell.height(), 22);
    const QImage image = grab(view, "ZrStyledItemDelegate");
    // The picture covers the whole view with frame and header, while visualRect() counts from the
    // viewport; the offset converts between them.
    const QPoint offset = view.viewport()->mapTo(&view, QPoint(0, 0));
    const QColor grid(224, 224, 224);
    EXPECT_EQ(image.pixelColor(offset + QPoint(cell.center().x(), cell.bottom())), grid);
    EXPECT_EQ(image.pixelColor(offset + QPoint(cell.right(), cell.center().y())), grid);
    // The first row also has a line along its top edge, besides the bottom and right lines checked
    // on row 1.
    const QRect first = view.visualRect(model.index(0, 0));
    EXPECT_EQ(image.pixelColor(offset + QPoint(first.center().x(), first.top())), grid);

    delegate->setShowGrid(false);
    view.viewport()->update();
    const QImage plain = view.grab().toImage();
    // The same pixel as before, on the bottom edge of row 1, must now have another colour.
    EXPECT_NE(plain.pixelColor(offset + QPoint(cell.center().x(), cell.bottom())), grid);
}

TEST_F(DelegateTest, HtmlTextIsBlackAndWhiteWhenSelected)
{
    // This deletes the recording style, so the fixture's style pointer is not usable in this test.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // Declared before the view, which does not own it, so the delegate outlives its user.
    ZrItemHtmlDelegate delegate;
    QListView view;
    view.setItemDelegate(&delegate);
    model.appendRow(new QStandardItem("Plain text"));
    model.appendRow(new QStandardItem("<b>Bold</b> text"));
    view.setModel(&model);
    view.resize(240, 100);
    view.show();
    // The selection can have other colours in an inactive window, and the limits below are meant
    // for the active one.
    QApplication::setActiveWindow(&view);
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)).width() > 0, true);

    // Starts at white and keeps the lowest grey value. QRect's bottom() and right() are the last
    // pixels inside, hence the inclusive loops.
    auto darkest = [&](const QImage &image, const QRect &rect) {
        int value = 255;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                value = std::min(value, qGray(image.pixel(x, y)));
        return value;
    };
    // The mirror image: starts at black and keeps the highest grey value.
    auto lightest = [&](const QImage &image, const QRect &rect) {
        int value = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                value = std::max(value, qGray(image.pixel(x, y)));
        return value;
    };
    const QPoint offset = view.viewport()->mapTo(&view, QPoint(0, 0));
    const QRect cell = view.visualRect(model.index(0, 0)).translated(offset);
    const QImage unselected = grab(view, "ZrItemHtmlDelegate");
    // Smoothed glyph edges are grey, so the limit leaves some room above pure black.
    EXPECT_LT(darkest(unselected, cell), 40);

    view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
    const QImage selected = grab(view, "ZrItemHtmlDelegate-selected");
    EXPECT_GT(darkest(selected, cell), 40) << "no black text on the selection";
    // White text over the highlight; the highlight itself is far darker.
    EXPECT_GT(lightest(selected, cell.adjusted(2, 2, -2, -2)), 235);
}
