/*
 * Checks a mixed set of widgets and helpers: animations, a group box, a list, separator lines, a
 * filter proxy, a text edit, a spacer and scoped cursors. The tests are independent, each building
 * its own objects, and compare exact sizes, row counts or style sheets; painting is judged by a
 * return value or by counting pixels. Where scaling matters, useDoubleDpi() comes before the
 * construction of the widget that is to be scaled, and the fixture switches the factor off again
 * afterwards.
 */
#include "ZrBackgroundAnimation.h"
#include "ZrControlsTestSupport.h"
#include "ZrGroupBox.h"
#include "ZrHSeparatorLine.h"
#include "ZrListWidget.h"
#include "ZrLoadingSpinner.h"
#include "ZrMovie.h"
#include "ZrMultiMarkFilterProxyModel.h"
#include "ZrScopedOverrideCursor.h"
#include "ZrSeperatorAction.h"
#include "ZrSpacerItem.h"
#include "ZrTextEdit.h"
#include "ZrVSeparatorLine.h"

#include <QAbstractItemModelTester>
#include <QPaintEvent>
#include <QStandardItemModel>
#include <QTest>

namespace {

using ZrContainersTest = ZrWidgetTest;

// Exposes the protected paint entry.
class Probe : public ZrBackgroundAnimation
{
public:
    using ZrBackgroundAnimation::ZrBackgroundAnimation;
    using ZrBackgroundAnimation::paintAnimation;
};

// Fixes the style to the black spinner, whose dark pixels the scaling test counts.
class Spinner : public ZrLoadingSpinner
{
public:
    Spinner(int size, QWidget *parent)
        : ZrLoadingSpinner(size, ZrBackgroundAnimationBlackSpinner, parent)
    {
    }
};

} // namespace

TEST_F(ZrContainersTest, AnimationsAreTheLibrarysOwnResources)
{
    ZrMovie load(":/Animations/Load.gif");
    ASSERT_TRUE(load.isValid());
    // The movie is not started here, so the first frame is fetched by hand to give currentImage()
    // something to measure.
    load.jumpToFrame(0);
    EXPECT_EQ(load.currentImage().size(), QSize(240, 55));
    EXPECT_GT(load.frameCount(), 1);
    for (const char *name : {":/Animations/Load-new.gif", ":/Animations/orangeSpinner.gif",
                             ":/Animations/blackSpinner.gif"})
        EXPECT_TRUE(ZrMovie(name).isValid()) << name;
}

TEST_F(ZrContainersTest, AnimationStylesAndPainting)
{
    QWidget display;
    display.resize(400, 200);
    Probe animation(&display);
    // Style 4 is refused. After that there is no frame size, and even a shown animation reports
    // that it painted nothing for an event covering the whole display.
    EXPECT_FALSE(animation.setAnimation(ZrBackgroundAnimationStyle(4), true));
    EXPECT_FALSE(animation.getCurrentFrameSize().isValid());
    animation.showAnimation();
    QPaintEvent everything(display.rect());
    EXPECT_FALSE(animation.paintAnimation(&everything));

    ASSERT_TRUE(animation.setAnimation(ZrBackgroundAnimationLoad, true));
    EXPECT_EQ(animation.getCurrentFrameSize(), QSize(240, 55));
    display.show();
    // A 240x55 frame centred in 400x200 covers x from 80 to 319 and y from about 72 to 127. The
    // corner rectangle ends at 9,9 and misses it; the centre one, from 195,95 to 204,104, lies
    // inside.
    QPaintEvent corner(QRect(0, 0, 10, 10));
    QPaintEvent centre(QRect(195, 95, 10, 10));
    EXPECT_FALSE(animation.paintAnimation(&corner));
    EXPECT_TRUE(animation.paintAnimation(&centre));
    animation.hideAnimation();
    // The same rectangle painted a moment ago, so the refusal comes from hiding and not from the
    // region.
    EXPECT_FALSE(animation.paintAnimation(&centre));
}

TEST_F(ZrContainersTest, SpinnerIsScaledSquare)
{
    // Has to precede the constructor call, where the size of 32 becomes 64.
    useDoubleDpi();
    Spinner spinner(32, nullptr);
    EXPECT_EQ(spinner.size(), QSize(64, 64));
    spinner.show();
    const QImage image = grab(spinner, "spinner-2x");
    int opaque = 0;
    // Each comparison adds 0 or 1. Asking for fully opaque pixels darker than middle lightness
    // leaves a light background out of the count, so a single hit shows that some of the spinner
    // was drawn.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255 && image.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(opaque, 0);
}

TEST_F(ZrContainersTest, GroupBoxHidesItsChildrenUntilChecked)
{
    ZrGroupBox box("Options", nullptr);
    auto *child = new QWidget(&box);
    // Makes the box checkable and leaves it unchecked, so the child stays hidden although the box
    // itself is shown.
    box.setExpandOnChecking(true);
    box.show();
    EXPECT_TRUE(box.isCheckable());
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(child->isVisible());
    // The border goes while the box is collapsed; checking it empties the style sheet again and so
    // brings the normal frame back.
    EXPECT_EQ(box.styleSheet(), "border:0px;");
    box.setChecked(true);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(box.styleSheet(), "");
    box.setExpandOnChecking(false);
    EXPECT_FALSE(box.isCheckable());
}

TEST_F(ZrContainersTest, ListWidgetVisibleRows)
{
    ZrListWidget list;
    const int before = list.maximumHeight();
    // A count of zero leaves the maximum height as it was instead of squeezing the list to
    // nothing.
    list.setVisibleRowCount(0);
    EXPECT_EQ(list.maximumHeight(), before);
    list.setVisibleRowCount(5);
    // Five text lines of the list's font, plus the frame once at the top and once at the bottom.
    EXPECT_EQ(list.maximumHeight(), 5 * QFontMetrics(list.font()).height() + 2 * list.frameWidth());
}

TEST_F(ZrContainersTest, SeparatorLinesAreScaled)
{
    // Built at factor 1. The two lines after the switch are built at factor 2, which doubles the
    // thickness as well as the length: 1x18 becomes 2x36.
    ZrVSeparatorLine line;
    EXPECT_EQ(line.size(), QSize(1, 18));
    useDoubleDpi();
    ZrVSeparatorLine doubled;
    EXPECT_EQ(doubled.size(), QSize(2, 36));
    ZrHSeparatorLine horizontal;
    EXPECT_EQ(horizontal.height(), 2);
}

TEST_F(ZrContainersTest, MarkedOnlyProxyShowsCheckedRowsOnly)
{
    QStandardItemModel source;
    const Qt::CheckState states[] = {Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked, Qt::Checked};
    const char *names[] = {"alpha", "beta", "gamma", "delta"};
    for (int row = 0; row < 4; ++row) {
        auto *item = new QStandardItem(names[row]);
        item->setCheckable(true);
        item->setCheckState(states[row]);
        source.appendRow(item);
    }
    // An item that was never made checkable has no check state and must not count as marked.
    source.appendRow(new QStandardItem("no state"));
    ZrMultiMarkFilterProxyModel proxy;
    // Attached before the source model is set, so it follows the reset and every later filter
    // change. In this mode it logs inconsistencies as warnings and does not fail the test.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    proxy.setSourceModel(&source);
    proxy.setFilterFixedString("gamma");
    EXPECT_EQ(proxy.rowCount(), 1);
    proxy.onlyShowMarkedRows(true);
    // Alpha and delta remain: the partly checked beta is left out, and the text filter "gamma" is
    // ignored while the marked rows are shown.
    ASSERT_EQ(proxy.rowCount(), 2);
    EXPECT_EQ(proxy.index(1, 0).data().toString(), "delta");
    source.item(2)->setCheckState(Qt::Checked);
    // Gamma now joins alpha and delta, making three.
    proxy.runFilter();
    EXPECT_EQ(proxy.rowCount(), 3);
    // Brings the text filter back into force, so gamma alone matches again, whatever the check
    // marks say.
    proxy.showAll();
    EXPECT_EQ(proxy.rowCount(), 1);
    // In QSortFilterProxyModel, -1 means all columns for text matching. The marked filter then has
    // no single column to take a check state from and accepts no row.
    proxy.setFilterKeyColumn(-1);
    proxy.onlyShowMarkedRows(true);
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST_F(ZrContainersTest, TextEditAppendKeepsTheSelection)
{
    ZrTextEdit edit("first");
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(0);
    // Keeping the anchor at 0 selects the first three characters, "fir".
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    // The text has to go to the end of the document without moving the visible cursor, which would
    // drop the selection, and without starting a new paragraph.
    edit.appendNoNewline(" one");
    edit.appendNoNewline(" two");
    EXPECT_EQ(edit.toPlainText(), "first one two");
    EXPECT_EQ(edit.textCursor().selectedText(), "fir");
}

TEST_F(ZrContainersTest, SpacerItemAndScopedCursors)
{
    ZrSpacerItem spacer;
    EXPECT_EQ(spacer.width(), 0);
    EXPECT_EQ(spacer.horizontalPolicy(), QSizePolicy::Minimum);
    spacer.setHeight(7);
    spacer.setWidth(20);
    EXPECT_EQ(spacer.width(), 20);
    EXPECT_EQ(spacer.height(), 7);
    // Changing the width and height must leave the size policies as they were.
    EXPECT_EQ(spacer.verticalPolicy(), QSizePolicy::Minimum);
    {
        // Qt keeps override cursors on a stack. Leaving the inner scope uncovers the wait cursor
        // again, and leaving the outer one empties the stack.
        ZrScopedOverrideCursor wait;
        {
            ZrScopedOverrideCursor hand(QCursor(Qt::PointingHandCursor));
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        }
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ZrSeperatorAction separator(nullptr);
    EXPECT_TRUE(separator.isSeparator());
}
