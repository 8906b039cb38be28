/*
 * Checks the geometry helpers that centre widgets, place them beside an anchor, keep them on the
 * screen and find the frame of the window around them. Most expectations are worked out from fixed
 * rectangles or from the primary screen's work area, so they hold for different screen sizes. Two
 * things recur: QRect's right() and bottom() are the last pixels inside, and a window that has not
 * been shown has no frame yet, so its geometry and frame geometry are equal. The return values
 * matter as much as the positions, since the helpers differ in whether true means moved or merely
 * handled.
 */
#include "ZrControlUtils.h"
#include "ZrControlsTestSupport.h"
#include "ZrQtTestWaits.h"
#include "ZrProcessWindows.h"
#include "ZrWin32Widget.h"
#include "ZrWinWidget.h"

#include <QDesktopWidget>
#include <QScreen>
#include <QStringList>
#include <QTest>

#include <functional>

namespace {

using ZrControlUtilsTest = ZrWidgetTest;

// Kept at file level because a Qt message handler is a plain function and cannot capture a local
// list. Tests clear it before they install the handler.
QStringList s_warnings;

// Collects warnings and drops messages of other types for as long as it is installed.
void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        s_warnings.append(message);
}

// The primary screen without the space reserved by the system, such as the task bar. It is read
// anew at each call.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

TEST_F(ZrControlUtilsTest, CenterWidgetToGeometryMovesOnlyWhenNotYetCentred)
{
    QWidget widget;
    widget.setGeometry(10, 20, 100, 50);
    // A missing widget, a null rectangle and a rectangle of zero width are refused with false, and
    // the widget stays where it was.
    EXPECT_FALSE(ZrControlUtils::CenterWidgetToGeometry(nullptr, QRect(0, 0, 300, 300)));
    EXPECT_FALSE(ZrControlUtils::CenterWidgetToGeometry(&widget, QRect()));
    EXPECT_FALSE(ZrControlUtils::CenterWidgetToGeometry(&widget, QRect(50, 50, 0, 10)));
    EXPECT_EQ(widget.geometry(), QRect(10, 20, 100, 50));

    // The odd sizes give the target an exact centre pixel: (100 + 400) / 2 = 250 across and (200 +
    // 400) / 2 = 300 down.
    const QRect target(100, 200, 301, 201);
    EXPECT_TRUE(ZrControlUtils::CenterWidgetToGeometry(&widget, target));
    EXPECT_EQ(widget.frameGeometry().center(), target.center());
    EXPECT_EQ(widget.size(), QSize(100, 50));
    const QRect centred = widget.geometry();
    // False here means that nothing had to move, not that the call failed.
    EXPECT_FALSE(ZrControlUtils::CenterWidgetToGeometry(&widget, target));
    EXPECT_EQ(widget.geometry(), centred);
}

TEST_F(ZrControlUtilsTest, RepositionWidgetToParentPlacesBesideTheAnchorWidget)
{
    QWidget window;
    window.setGeometry(200, 150, 400, 300);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(50, 60, 100, 30);
    window.show();
    // The frame is in screen coordinates: the window's 200, 150 plus the child's 50, 60 gives 250,
    // 210. The placements below depend on this, hence the ASSERT after it.
    const QRect a = ZrControlUtils::GetWidgetFrameGeometry(anchor);
    ASSERT_EQ(a, QRect(250, 210, 100, 30));

    using H = ZrAlignmentHorizontal;
    using V = ZrAlignmentVertical;
    // The placed frame's edges against the anchor's frame.
    struct Case
    {
        // Picks the point of the anchor's frame from which the placement starts, for example its
        // right bottom corner.
        ZrAlignment anchor;
        // Tells to which side of that point the widget extends, not which of its own edges is
        // meant. Left puts the widget to the left of the point, so from the anchor's right edge at
        // 349 a popup 80 wide covers 270 to 349. Bottom puts it below, starting in row 239, the
        // anchor's last row.
        ZrAlignment widget;
        // Receives the frame after the placement; edges that meet share a pixel, so they are
        // compared as equal.
        std::function<bool(const QRect &)> placed;
    } cases[] = {
        // Drops down below the anchor, right edges aligned.
        {{H::Right, V::Bottom}, {H::Left, V::Bottom},
         [a](const QRect &p) { return p.right() == a.right() && p.top() == a.bottom(); }},
        // Above the anchor, starting at its left edge.
        {{H::Left, V::Top}, {H::Right, V::Top},
         [a](const QRect &p) { return p.left() == a.left() && p.bottom() == a.top(); }},
        // Centred on the anchor's centre.
        {{H::Center, V::Center}, {H::Center, V::Center},
         [a](const QRect &p) { return p.center() == QPoint((a.left() + a.right()) / 2, (a.top() + a.bottom()) / 2); }},
    };
    for (const Case &c : cases) {
        QWidget popup;
        popup.resize(80, 40);
        EXPECT_TRUE(ZrControlUtils::RepositionWidgetToParent(&popup, anchor, ReferenceWidget, c.anchor, c.widget))
            << c.anchor.toString().toStdString();
        const QRect placed = popup.frameGeometry();
        EXPECT_TRUE(c.placed(placed)) << c.anchor.toString().toStdString() << " " << c.widget.toString().toStdString()
                                      << " " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                      << placed.height();
        EXPECT_EQ(popup.size(), QSize(80, 40));
    }

    // Unknown reference and a reference widget without parent: nothing moves.
    QWidget popup;
    popup.setGeometry(5, 6, 80, 40);
    EXPECT_FALSE(ZrControlUtils::RepositionWidgetToParent(&popup, anchor, ZrWindowPositionReference(5), {}, {}));
    // The window has no parent widget to serve as the reference, so the call is refused just like
    // the unknown reference value before it.
    EXPECT_FALSE(ZrControlUtils::RepositionWidgetToParent(&popup, &window, ReferenceWidget, {}, {}));
    EXPECT_EQ(popup.geometry(), QRect(5, 6, 80, 40));
    EXPECT_TRUE(ZrControlUtils::GetGeometryForReference(anchor, ReferenceMaximized).isNull());

    // Full screen once.
    EXPECT_TRUE(ZrControlUtils::RepositionWidgetToParent(&popup, anchor, ReferenceFullScreen, {}, {}));
    EXPECT_TRUE(popup.isFullScreen());
    // The popup is already full screen, so there is nothing left to do and the result is false.
    EXPECT_FALSE(ZrControlUtils::RepositionWidgetToParent(&popup, anchor, ReferenceFullScreen, {}, {}));
}

TEST_F(ZrControlUtilsTest, RepositionKeepsThePlacedWidgetInTheWorkArea)
{
    const QRect work = workArea();
    QWidget window;
    // Leaves too little room on purpose. The popup would start 120 pixels before the right edge
    // and, being 200 wide, stick out by 79; downwards it would stick out as well. It has to be
    // pushed back until it touches both edges.
    window.setGeometry(work.right() - 120, work.bottom() - 80, 100, 60);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(0, 0, 100, 60);
    window.show();
    QWidget popup;
    popup.resize(200, 150);
    EXPECT_TRUE(ZrControlUtils::RepositionWidgetToParent(
        &popup, anchor, ReferenceWidget, {ZrAlignmentHorizontal::Left, ZrAlignmentVertical::Bottom},
        {ZrAlignmentHorizontal::Right, ZrAlignmentVertical::Bottom}));
    EXPECT_TRUE(work.contains(popup.geometry())) << popup.geometry().x() << "," << popup.geometry().y();
    EXPECT_EQ(popup.geometry().right(), work.right());
    EXPECT_EQ(popup.geometry().bottom(), work.bottom());
}

// Rectangles are shifted, not shrunk. One 50 wide that sticks out on the right gets the left edge
// right() - 49, so that its last column is right() itself. If it is larger than the work area, the
// left and top edges win and the surplus hangs out on the right and at the bottom.
TEST_F(ZrControlUtilsTest, EnsureVisibleShiftsIntoTheWorkAreaWithoutResizing)
{
    const QRect work = workArea();
    struct Case
    {
        const char *name;
        QRect input;
        QRect expected;
    } cases[] = {
        {"inside", QRect(work.x() + 10, work.y() + 10, 50, 40), QRect(work.x() + 10, work.y() + 10, 50, 40)},
        {"beyond right and bottom", QRect(work.right() - 10, work.bottom() - 5, 50, 40),
         QRect(work.right() - 49, work.bottom() - 39, 50, 40)},
        {"above and left", QRect(work.x() - 30, work.y() - 20, 50, 40), QRect(work.x(), work.y(), 50, 40)},
        {"far away", QRect(-5000, -4000, 50, 40), QRect(work.x(), work.y(), 50, 40)},
        {"wider than the work area", QRect(work.x() + 40, work.y() + 5, work.width() + 100, 40),
         QRect(work.x(), work.y() + 5, work.width() + 100, 40)},
        {"larger in both", QRect(work.x() + 3, work.y() + 4, work.width() + 10, work.height() + 10),
         QRect(work.x(), work.y(), work.width() + 10, work.height() + 10)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrControlUtils::EnsureVisible(c.input), c.expected) << c.name;
}

TEST_F(ZrControlUtilsTest, EnsureWindowVisibleMovesOnlyRootWindowsThatAreNotMaximised)
{
    const QRect work = workArea();
    QWidget window;
    window.setGeometry(work.right() - 20, work.bottom() - 20, 120, 80);
    window.show();
    // The frame margins are reliable only once the window system has shown the window, and the
    // check below is made on the frame.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(ZrControlUtils::EnsureWindowVisible(&window));
    // Polls instead of checking once, as the move may reach the window with a delay.
    QTRY_VERIFY(work.contains(window.frameGeometry()));
    EXPECT_EQ(window.size(), QSize(120, 80));
    // Also when nothing has to move.
    EXPECT_TRUE(ZrControlUtils::EnsureWindowVisible(&window));

    auto *child = new QWidget(&window);
    child->setGeometry(10, 10, 20, 20);
    child->show();
    // A child widget is refused and keeps its position; the same false comes back for a maximised
    // window and for null.
    EXPECT_FALSE(ZrControlUtils::EnsureWindowVisible(child));
    EXPECT_EQ(child->pos(), QPoint(10, 10));

    QWidget maximised;
    maximised.showMaximized();
    EXPECT_FALSE(ZrControlUtils::EnsureWindowVisible(&maximised));
    // The casts choose the overload: a bare nullptr would fit the widget pointer as well as the
    // window handle.
    EXPECT_FALSE(ZrControlUtils::EnsureWindowVisible(static_cast<const QWidget *>(nullptr)));
    EXPECT_FALSE(ZrControlUtils::EnsureWindowVisible(HWND(nullptr)));
    EXPECT_TRUE(ZrControlUtils::GetHWNDWindowRect(HWND(nullptr)).isNull());
}

TEST_F(ZrControlUtilsTest, FrameGeometriesAndGeometryValidity)
{
    QWidget window;
    window.setGeometry(100, 120, 300, 200);
    auto *child = new QWidget(&window);
    child->setGeometry(10, 20, 30, 40);
    // A window without a parent has no widget frame geometry, so the result is null as it is for
    // no widget at all.
    EXPECT_TRUE(ZrControlUtils::GetWidgetFrameGeometry(&window).isNull());
    EXPECT_TRUE(ZrControlUtils::GetWidgetFrameGeometry(nullptr).isNull());
    // The child's position is added to that of the window: 100 + 10 = 110 and 120 + 20 = 140.
    EXPECT_EQ(ZrControlUtils::GetWidgetFrameGeometry(child), QRect(110, 140, 30, 40));
    EXPECT_EQ(ZrControlUtils::GetWindowFrameGeometry(child), window.geometry());
    EXPECT_TRUE(ZrControlUtils::GetWindowFrameGeometry(nullptr).isNull());

    const QRect desktop = QApplication::desktop()->geometry();
    EXPECT_TRUE(ZrControlUtils::IsGeometryValid(QRect(desktop.x() + 1, desktop.y() + 1, 10, 10), false));
    // The rectangle begins five pixels before the last desktop column, so six of its ten columns
    // are inside and four outside. With false as the second argument it must fit completely; with
    // true, as in the next check, a partial overlap is enough.
    EXPECT_FALSE(ZrControlUtils::IsGeometryValid(QRect(desktop.right() - 5, desktop.y(), 10, 10), false));
    EXPECT_TRUE(ZrControlUtils::IsGeometryValid(QRect(desktop.right() - 5, desktop.y(), 10, 10), true));
    EXPECT_FALSE(ZrControlUtils::IsGeometryValid(QRectF(-500.0, -500.0, 10.0, 10.0), true));
    EXPECT_FALSE(ZrControlUtils::IsGeometryValid(static_cast<const QWidget *>(nullptr), true));
}

// A widget whose centre lies on no screen is given the work area of the primary screen, together
// with one warning that names the centre.
TEST_F(ZrControlUtilsTest, WidgetCentredOffScreenGetsThePrimaryScreenAndOneWarning)
{
    QWidget widget;
    widget.setGeometry(-5000, -5000, 100, 100);
    s_warnings.clear();
    // The previous handler is put back right after the call, so the list holds what this one call
    // reported and later messages take their usual way.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    const QRect geometry = ZrControlUtils::GetScreenGeometry(&widget);
    qInstallMessageHandler(previous);
    EXPECT_EQ(geometry, workArea());
    ASSERT_EQ(s_warnings.size(), 1) << s_warnings.join('\n').toStdString();
    EXPECT_TRUE(s_warnings.first().contains("Could not resolve widget screen")) << s_warnings.first().toStdString();
    // The local centre of a widget 100 pixels wide is 49, and -5000 + 49 = -4951.
    EXPECT_TRUE(s_warnings.first().contains("GlobalWidgetCenter: -4951/-4951")) << s_warnings.first().toStdString();

    // A widget on the screen and no widget: the same geometry, no warning.
    s_warnings.clear();
    QWidget onScreen;
    onScreen.setGeometry(workArea().x() + 10, workArea().y() + 10, 50, 50);
    qInstallMessageHandler(recordWarning);
    EXPECT_EQ(ZrControlUtils::GetScreenGeometry(&onScreen), workArea());
    EXPECT_EQ(ZrControlUtils::GetScreenGeometry(nullptr), workArea());
    qInstallMessageHandler(previous);
    EXPECT_TRUE(s_warnings.isEmpty());
}

TEST_F(ZrControlUtilsTest, CentringOnParentAndScreen)
{
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    auto *inner = new QWidget(&parent);
    inner->setGeometry(20, 30, 200, 100);
    QWidget widget;
    widget.resize(50, 40);
    // Windows not created yet: their geometry stands for the frame.
    EXPECT_TRUE(ZrControlUtils::CenterWidgetToParentWindow(&widget, inner));
    // Although the inner widget is passed, the target is the window that contains it.
    EXPECT_EQ(widget.geometry().center(), parent.geometry().center());
    EXPECT_TRUE(ZrControlUtils::CenterWidgetToParentWidget(&widget, inner));
    // This time the inner widget itself is the target, with its position in the parent added to
    // that of the parent: 100 + 20 = 120 and 100 + 30 = 130.
    EXPECT_EQ(widget.geometry().center(), QRect(120, 130, 200, 100).center());
    // A top-level widget has no parent widget to centre on, so the call returns false.
    EXPECT_FALSE(ZrControlUtils::CenterWidgetToParentWidget(&widget, &parent));
    EXPECT_TRUE(ZrControlUtils::CenterWidgetToScreen(&widget));
    EXPECT_EQ(widget.geometry().center(), workArea().center());
    widget.show();
    parent.show();
    EXPECT_TRUE(ZrControlUtils::CenterWidgetToParentWindow(&widget, inner));
    // Once both windows are shown they have title bars and borders, so the frames have to share a
    // centre, not the client areas.
    EXPECT_EQ(widget.frameGeometry().center(), parent.frameGeometry().center());
}


TEST_F(ZrControlUtilsTest, WindowFrameOfHostedWidgetsIsTheHostsOrTheirOwn)
{
    QWidget host;
    host.setGeometry(200, 150, 400, 300);
    host.show();
    // The handle and the frame are taken from the host below, so it must really be on the screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 10000));
    const HWND handle = GetHWNDForWidget(&host);
    ASSERT_NE(handle, nullptr);

    // Over a window of this process both hosts sit inside it.
    ZrWinWidget winWidget(handle);
    auto *inWinWidget = new QWidget(&winWidget);
    // The expected frame is that of the host around the ZrWinWidget, not of the ZrWinWidget
    // itself.
    EXPECT_EQ(ZrControlUtils::GetWindowFrameGeometry(inWinWidget), host.frameGeometry());

    auto *hosted = new QWidget;
    ZrWin32Widget embedded(hosted);
    embedded.setParentWindow(handle);
    embedded.show();
    EXPECT_EQ(embedded.parentWindow(), handle);
    EXPECT_EQ(ZrControlUtils::GetWindowFrameGeometry(hosted), host.frameGeometry());

    // Without a host window of this process: their own native window.
    auto *alone = new QWidget;
    ZrWin32Widget bridgeOnly(alone);
    bridgeOnly.show();
    // The widget is not its own window here: it sits inside a bridging window, which the next
    // lines place and show like any other.
    ASSERT_TRUE(alone->window() != alone);
    QWidget *bridge = alone->window();
    bridge->setGeometry(40, 60, 120, 80);
    bridge->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bridge, 10000));
    EXPECT_EQ(ZrControlUtils::GetWindowFrameGeometry(alone), bridge->frameGeometry());

    // This handle is made from a number and not from a widget of this process, so no host frame
    // can be found through it.
    ZrWinWidget foreign(reinterpret_cast<HWND>(quintptr(0x7fff1234)));
    ASSERT_TRUE(foreign.isWindow());
    // The handle is still reported as the parent, even though the widget behaves as a window of
    // its own; the frame must therefore be that of foreign itself.
    EXPECT_EQ(foreign.parentWindow(), reinterpret_cast<HWND>(quintptr(0x7fff1234)));
    auto *inForeign = new QWidget(&foreign);
    foreign.setGeometry(300, 320, 150, 90);
    foreign.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&foreign, 10000));
    EXPECT_EQ(ZrControlUtils::GetWindowFrameGeometry(inForeign), foreign.frameGeometry());
}
