/*
 * Runs one set of expectations against two wrapping layouts, ZrFlowLayout and ZrFluidLayout: where
 * items land, which sizes are reported, who owns what, and where an automatic gap comes from. The
 * checks are templates over the layout type, so changing an expectation changes it for both
 * classes. Box supplies items of known size and NoMetricStyle known gaps, from which the expected
 * pixels are worked out. The last test uses a ZrFlowLayout in a shown window.
 */
#include "ZrControlsTestSupport.h"
#include "ZrFlowLayout.h"
#include "ZrFluidLayout.h"

#include <QPointer>
#include <QProxyStyle>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <vector>

namespace FlowLayoutsTest {

// A widget that asks for a fixed size.
class Box : public QWidget
{
public:
    Box(const QSize &hint, QWidget *parent)
        : QWidget(parent)
        , m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// No layout spacing of its own, pushes apart by 11 across and 13 down.
class NoMetricStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // With -1 there is no single gap for the whole layout, which leaves the choice to
        // layoutSpacing() below.
        if (metric == PM_LayoutHorizontalSpacing || metric == PM_LayoutVerticalSpacing)
            return -1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int layoutSpacing(QSizePolicy::ControlType, QSizePolicy::ControlType, Qt::Orientation orientation,
                      const QStyleOption *, const QWidget *) const override
    {
        return orientation == Qt::Horizontal ? 11 : 13;
    }
};

// Input and result of one layout run. expected holds one top-left point per entry of items, in the
// order they are added; spacing applies to both axes and height includes the margins.
struct Placement
{
    const char *name;
    int margin;
    int spacing;
    std::vector<QSize> items;
    int width;
    std::vector<QPoint> expected;
    int height;
};

// The cases fix the wrap rule: an item moves down when its end reaches the width and its line
// already has some height. So 50 + 50 wraps at 100 but fits at 101, while a first item 150 wide or
// items of height 0 stay on the line. In the first case the third item would span 90 to 130, so it
// goes to y = 20 + 5 = 25 and the total is 25 + 30 = 55.
template <typename Layout>
void checkPlacements()
{
    const Placement cases[] = {
        {"row of 40x20", 0, 5, {{40, 20}, {40, 20}, {40, 30}}, 100, {{0, 0}, {45, 0}, {0, 25}}, 55},
        {"exact fit wraps at 100", 0, 0, {{50, 10}, {50, 10}}, 100, {{0, 0}, {0, 10}}, 20},
        {"fits at 101", 0, 0, {{50, 10}, {50, 10}}, 101, {{0, 0}, {50, 0}}, 10},
        {"first item wider", 0, 0, {{150, 10}, {20, 10}}, 100, {{0, 0}, {0, 10}}, 20},
        {"zero-height items never wrap", 0, 0, {{80, 0}, {80, 0}, {80, 0}}, 100, {{0, 0}, {80, 0}, {160, 0}}, 0},
        {"margins 9", 9, 0, {{30, 20}}, 100, {{9, 9}}, 38},
        {"margins 9, narrow", 9, 0, {{30, 20}}, 10, {{9, 9}}, 38},
        {"touching lines", 0, 0, {{60, 10}, {60, 15}, {60, 10}}, 100, {{0, 0}, {0, 10}, {0, 25}}, 35},
    };
    for (const Placement &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        auto *layout = new Layout(&host, c.margin, c.spacing, c.spacing);
        std::vector<QWidget *> boxes;
        for (const QSize &size : c.items) {
            boxes.push_back(new Box(size, &host));
            layout->addWidget(boxes.back());
        }
        EXPECT_EQ(layout->heightForWidth(c.width), c.height);
        layout->setGeometry(QRect(0, 0, c.width, 200));
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i]->geometry(), QRect(c.expected[i], c.items[i])) << "item " << i;
        }
    }
}

template <typename Layout>
void checkContainer()
{
    EXPECT_STREQ(Layout().metaObject()->className(), "QLayout");
    {
        Layout empty(9, 0, 0);
        EXPECT_EQ(empty.heightForWidth(300), 18);
        // A default QSize is -1 x -1; with no item to enlarge it, the margins give -1 + 9 + 9 =
        // 17, whereas the height for a width starts at 0 and gives 18.
        EXPECT_EQ(empty.minimumSize(), QSize(17, 17));
        EXPECT_EQ(empty.sizeHint(), QSize(17, 17));
        EXPECT_EQ(empty.expandingDirections(), Qt::Orientations());
        EXPECT_TRUE(empty.hasHeightForWidth());
    }
    QWidget host;
    // Declared outside the layout's scope: a QPointer turns null if its widget is deleted, which
    // is how the end of the check sees that host still owns both.
    QPointer<QWidget> wide = new Box({70, 10}, &host);
    QPointer<QWidget> tall = new Box({20, 40}, &host);
    {
        auto *layout = new Layout(&host, 3, 2, 2);
        layout->addWidget(wide);
        layout->addWidget(tall);
        // The widest and the tallest item plus the margins, whatever the count.
        EXPECT_EQ(layout->minimumSize(), QSize(76, 46));
        EXPECT_EQ(layout->count(), 2);
        EXPECT_EQ(layout->itemAt(-1), nullptr);
        EXPECT_EQ(layout->itemAt(2), nullptr);
        EXPECT_EQ(layout->takeAt(2), nullptr);
        EXPECT_EQ(layout->takeAt(-1), nullptr);
        EXPECT_EQ(layout->count(), 2);
        EXPECT_EQ(layout->itemAt(1)->widget(), tall);
        // takeAt() hands the item to the caller, who must delete it; the widget inside is not
        // deleted with it.
        delete layout->takeAt(0);
        EXPECT_EQ(layout->count(), 1);
        EXPECT_EQ(layout->itemAt(0)->widget(), tall);
        delete layout;
    }
    EXPECT_FALSE(wide.isNull());
    EXPECT_FALSE(tall.isNull());
}

template <typename Layout>
void checkAutomaticSpacing()
{
    // Declared before the widgets because setStyle() takes no ownership, so the style has to
    // outlive them.
    NoMetricStyle style;
    {
        // Stored -1 and a parent style without the metric: the item widget's style decides.
        QWidget host;
        host.setStyle(&style);
        auto *layout = new Layout(&host, 0, -1, -1);
        EXPECT_EQ(layout->horizontalSpacing(), -1);
        EXPECT_EQ(layout->verticalSpacing(), -1);
        std::vector<QWidget *> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes.push_back(new Box({40, 10}, &host));
            // Children do not inherit a style set on their parent, so each box needs it too.
            boxes.back()->setStyle(&style);
            layout->addWidget(boxes.back());
        }
        layout->setGeometry(QRect(0, 0, 100, 100));
        EXPECT_EQ(boxes[0]->pos(), QPoint(0, 0));
        EXPECT_EQ(boxes[1]->pos(), QPoint(51, 0));
        // The third box would start at 40 + 11 + 40 + 11 = 102, beyond the width, so it wraps to y
        // = 10 + 13 = 23.
        EXPECT_EQ(boxes[2]->pos(), QPoint(0, 23));
        // A spacer has no widget: the parent widget's style.
        layout->addItem(new QSpacerItem(60, 10));
        // The spacer would end at 40 + 11 + 60 = 111, so it wraps to y = 23 + 10 + 13 = 46 and
        // adds its own 10.
        EXPECT_EQ(layout->heightForWidth(100), 56);
    }
    {
        // Nested in a layout: that layout's spacing.
        QWidget host;
        auto *outer = new QVBoxLayout(&host);
        outer->setSpacing(4);
        auto *layout = new Layout(-1, -1, -1);
        outer->addLayout(layout);
        EXPECT_EQ(layout->horizontalSpacing(), 4);
        EXPECT_EQ(layout->verticalSpacing(), 4);
    }
    {
        // Without any parent and without widget: the application style.
        Layout loose(0, -1, -1);
        loose.addItem(new QSpacerItem(40, 10));
        loose.addItem(new QSpacerItem(40, 10));
        // Two items 40 wide cannot share 60, so exactly one vertical gap counts. It is read from
        // the running style because its value depends on that style.
        const int gap = QApplication::style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                             Qt::Vertical);
        EXPECT_EQ(loose.heightForWidth(60), 20 + gap);
    }
}


using ZrFlowLayoutsTest = ZrWidgetTest;

TEST_F(ZrFlowLayoutsTest, PlacementsWrapLikeWords)
{
    FlowLayoutsTest::checkPlacements<ZrFlowLayout>();
    FlowLayoutsTest::checkPlacements<ZrFluidLayout>();
}

TEST_F(ZrFlowLayoutsTest, SizesBoundsAndOwnership)
{
    FlowLayoutsTest::checkContainer<ZrFlowLayout>();
    FlowLayoutsTest::checkContainer<ZrFluidLayout>();
}

TEST_F(ZrFlowLayoutsTest, AutomaticSpacingFallsBackThroughTheStyles)
{
    FlowLayoutsTest::checkAutomaticSpacing<ZrFlowLayout>();
    FlowLayoutsTest::checkAutomaticSpacing<ZrFluidLayout>();
}

TEST_F(ZrFlowLayoutsTest, WindowGrowsDownwardsWhenNarrowed)
{
    QWidget window;
    auto *layout = new ZrFlowLayout(&window, 4, 4, 4);
    for (int i = 0; i < 12; ++i)
        layout->addWidget(new FlowLayoutsTest::Box({50, 20}, &window));
    window.resize(400, 100);
    window.show();
    const int wideHeight = layout->heightForWidth(400);
    const int narrowHeight = layout->heightForWidth(120);
    EXPECT_GT(narrowHeight, wideHeight);
    // Of the 120, 112 remain inside the margins and hold two boxes (50 + 4 + 50 = 104), so twelve
    // boxes need six lines and five gaps: 148. At 400 seven fit on a line, which gives two lines
    // and 52.
    EXPECT_EQ(narrowHeight, 4 + 6 * 20 + 5 * 4 + 4);
    grab(window, "FlowLayout");
}

} // namespace FlowLayoutsTest
