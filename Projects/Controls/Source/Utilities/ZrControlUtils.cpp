/*
 * Places widgets and windows relative to a parent, a window or a screen, and keeps them within
 * reach of the user. The Center and Reposition functions first ask a Get function for a reference
 * rectangle in global coordinates and then move the widget's frame. An empty rectangle is the
 * common sign that no reference exists, and the placing functions answer it with false.
 * Corrections for visibility pick a screen with nearestScreen() and shift the rectangle with
 * shiftInto(), which never changes its size.
 */
#include "ZrControlUtils.h"

#include "ZrLogger.h"
#include "ZrProcessWindows.h"
#include "ZrWin32WidgetBridge.h"
#include "ZrWinWidget.h"
#include "ZrWindowTable.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <limits>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

namespace {

QString address(const void *pointer)
{
    // Hexadecimal, padded to at least eight digits: 0x1A2B becomes "00001a2b", and a longer
    // address is written in full.
    return QStringLiteral("%1").arg(reinterpret_cast<quintptr>(pointer), 8, 16, QLatin1Char('0'));
}

qint64 distance(const QRect &a, const QRect &b)
{
    // The gap along one axis, or 0 where the ranges overlap, since both differences are then
    // negative. With a ending at 99 and b starting at 150 it is 51. The result is the squared
    // distance, which is enough for comparing, and 64 bits keep extreme coordinates from
    // overflowing.
    const qint64 dx = qMax<qint64>(0, qMax<qint64>(qint64(b.left()) - a.right(), qint64(a.left()) - b.right()));
    const qint64 dy = qMax<qint64>(0, qMax<qint64>(qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()));
    return dx * dx + dy * dy;
}

// The screen the rectangle overlaps most, else the closest; null without screens.
QScreen *nearestScreen(const QRect &rect)
{
    // The cast fails both without an application object and with a console one; screens exist only
    // with a QGuiApplication.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    const QRect normalized = rect.normalized();
    for (QScreen *screen : QGuiApplication::screens()) {
        // Rectangles that do not meet give an empty overlap with area 0, which never exceeds
        // bestArea. On equal areas the screen listed first stays.
        const QRect overlap = normalized.intersected(screen->geometry());
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    if (best)
        return best;
    // Only a rectangle that covers no part of any screen gets here, for example one saved while
    // another monitor was attached.
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (QScreen *screen : QGuiApplication::screens()) {
        const qint64 d = distance(normalized, screen->geometry());
        if (d < bestDistance) {
            bestDistance = d;
            best = screen;
        }
    }
    return best;
}

// Shifts the rectangle into the work area, comparing with exclusive far edges as Windows does.
QRect shiftInto(const QRect &rect, const QRect &work)
{
    qint64 left = rect.x();
    qint64 top = rect.y();
    const qint64 width = rect.width();
    const qint64 height = rect.height();
    // Computed as x + width, because QRect::right() is one less. With a work area from 0 to 1920,
    // a rectangle at 1800 that is 400 wide would end at 2200 and moves left by 280 to 1520.
    const qint64 workRight = qint64(work.x()) + work.width();
    const qint64 workBottom = qint64(work.y()) + work.height();
    if (left + width > workRight)
        left -= left + width - workRight;
    if (top + height > workBottom)
        top -= top + height - workBottom;
    // The near edges come last so that they win when the rectangle is larger than the work area.
    // At width 2000 the step above yields -80 and this one brings it back to 0, leaving the top
    // left corner visible.
    if (left < work.x())
        left = work.x();
    if (top < work.y())
        top = work.y();
    return QRect(int(left), int(top), rect.width(), rect.height());
}

// The frame of a widget; a window not yet created has no known frame, and Qt then reports one a
// pixel smaller than the window, so its geometry stands in.
QRect frameOf(const QWidget *widget)
{
    if (widget->isWindow() && !widget->testAttribute(Qt::WA_WState_Created))
        return widget->geometry();
    return widget->frameGeometry();
}

QWindow *ownWindow(HWND hwnd)
{
    QObject *object = ZrWindowTable::object(hwnd);
    if (auto *window = qobject_cast<QWindow *>(object))
        return window;
    // Null as long as the widget has no native window of its own.
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->windowHandle();
    return nullptr;
}

} // namespace

namespace ZrControlUtils {

bool CenterWidgetToGeometry(QWidget *widget, const QRect &rect)
{
    // The Get functions report a missing parent or screen as an empty rectangle, so the callers
    // below can pass their result on unchecked.
    if (!widget || rect.isEmpty())
        return false;
    const QRect frame = frameOf(widget);
    QRect moved = frame;
    // The frame is centred, so title bar and borders count. For a 1920 x 1080 area at the origin
    // the centre is (959, 539), and a 400 x 300 frame lands at (760, 390).
    moved.moveCenter(rect.center());
    if (moved == frame)
        return false;
    widget->move(moved.topLeft());
    widget->setGeometry(widget->geometry());
    return true;
}

bool CenterWidgetToParentWidget(QWidget *widget, const QWidget *parent)
{
    // Uses the frame of the given widget itself, which is empty for a widget without a parent;
    // CenterWidgetToParentWindow() is the one that works with top-level windows.
    return CenterWidgetToGeometry(widget, GetWidgetFrameGeometry(parent));
}

bool CenterWidgetToParentWindow(QWidget *widget, const QWidget *parent)
{
    return CenterWidgetToGeometry(widget, GetWindowFrameGeometry(parent));
}

bool CenterWidgetToScreenOfParent(QWidget *widget, const QWidget *parent)
{
    return CenterWidgetToGeometry(widget, GetScreenGeometry(parent));
}

bool CenterWidgetToScreen(QWidget *widget)
{
    // The widget serves as its own reference, so it stays on the screen that holds its centre.
    return CenterWidgetToScreenOfParent(widget, widget);
}

bool RepositionWidgetToParent(QWidget *widget, const QWidget *parent, ZrWindowPositionReference reference,
                              const ZrAlignment &anchorAlignment, const ZrAlignment &widgetAlignment)
{
    if (!widget)
        return false;
    // These two states need no rectangle: parent and alignments are ignored, and false means the
    // widget is already in that state.
    if (reference == ReferenceFullScreen) {
        if (widget->isFullScreen())
            return false;
        widget->showFullScreen();
        return true;
    }
    if (reference == ReferenceMaximized) {
        if (widget->isMaximized())
            return false;
        widget->showMaximized();
        return true;
    }
    const QRect r = GetGeometryForReference(parent, reference);
    if (r.isEmpty())
        return false;

    // The anchor is a point on the reference rectangle. right() and bottom() name the last pixel
    // inside: a rectangle at 100 with width 200 has its right anchor at 299 and its centre at 199.
    QPoint anchor;
    switch (anchorAlignment.horizontal) {
    case ZrAlignmentHorizontal::Left: anchor.setX(r.left()); break;
    case ZrAlignmentHorizontal::Right: anchor.setX(r.right()); break;
    case ZrAlignmentHorizontal::Center: anchor.setX(int((qint64(r.left()) + r.right()) / 2)); break;
    default: anchor.setX(0); break;
    }
    switch (anchorAlignment.vertical) {
    case ZrAlignmentVertical::Top: anchor.setY(r.top()); break;
    case ZrAlignmentVertical::Bottom: anchor.setY(r.bottom()); break;
    case ZrAlignmentVertical::Center: anchor.setY(int((qint64(r.top()) + r.bottom()) / 2)); break;
    default: anchor.setY(0); break;
    }

    QRect placed = frameOf(widget);
    // Centred on the anchor first, then each axis with another alignment is overridden. The widget
    // alignment names the side of the anchor on which the widget lies: with the anchor at 299,
    // Left puts its right edge there and Right its left edge.
    placed.moveCenter(anchor);
    if (widgetAlignment.horizontal == ZrAlignmentHorizontal::Left)
        placed.moveRight(anchor.x());
    else if (widgetAlignment.horizontal == ZrAlignmentHorizontal::Right)
        placed.moveLeft(anchor.x());
    if (widgetAlignment.vertical == ZrAlignmentVertical::Top)
        placed.moveBottom(anchor.y());
    else if (widgetAlignment.vertical == ZrAlignmentVertical::Bottom)
        placed.moveTop(anchor.y());

    widget->move(placed.topLeft());
    // The requested place gives way to visibility: the geometry is shifted into the available area
    // of the nearest screen, so the final position can differ from the alignment.
    widget->setGeometry(EnsureVisible(widget->geometry()));
    return true;
}

QRect GetGeometryForReference(const QWidget *widget, ZrWindowPositionReference reference)
{
    switch (reference) {
    case ReferenceScreen: return GetScreenGeometry(widget);
    case ReferenceWindow: return GetWindowFrameGeometry(widget);
    case ReferenceWidget: return GetWidgetFrameGeometry(widget);
    // The full screen and maximized references have no rectangle and end here.
    default: return QRect();
    }
}

QRect GetScreenGeometry(const QWidget *widget)
{
    static const char *const function = "ZrControlUtils::GetScreenGeometry";
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QRect();
    QScreen *screen = nullptr;
    if (widget) {
        const QRect rect = widget->rect();
        const QPoint center = rect.center();
        const QPoint globalCenter = widget->mapToGlobal(center);
        screen = QGuiApplication::screenAt(globalCenter);
        if (!screen)
            ZR_LOG(s_logger, ZrLogger::Warning, function,
                   QStringLiteral("Could not resolve widget screen, Widget: %1, WidgetRect: %2/%3/%4/%5, "
                                  "WidgetCenter: %6/%7, GlobalWidgetCenter: %8/%9"),
                   address(widget), rect.x(), rect.y(), rect.width(), rect.height(), center.x(), center.y(),
                   globalCenter.x(), globalCenter.y());
    }
    // Covers a null widget as well as one whose centre lies on no screen, such as a window pushed
    // mostly past an edge.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        ZR_LOG(s_logger, ZrLogger::Warning, function,
               QStringLiteral("Could not resolve screen geometry after primary screen fallback, Widget: %1, "
                              "ScreenCount: %2"),
               address(widget), QGuiApplication::screens().size());
        return QRect();
    }
    // The available geometry leaves out areas reserved by the system, such as the task bar.
    const QRect available = screen->availableGeometry();
    ZR_LOG(s_logger, ZrLogger::Debug, function,
           QStringLiteral("Resolved screen geometry, Widget: %1, Screen: %2, ScreenName: \"%3\", "
                          "AvailableGeometry: %4/%5/%6/%7"),
           address(widget), address(screen), screen->name(), available.x(), available.y(), available.width(),
           available.height());
    return available;
}

QRect GetWidgetFrameGeometry(const QWidget *widget)
{
    // The frame is relative to the parent, so without one there is nothing to map it through.
    if (!widget || !widget->parentWidget())
        return QRect();
    const QRect frame = widget->frameGeometry();
    const QWidget *parent = widget->parentWidget();
    return QRect(parent->mapToGlobal(frame.topLeft()), parent->mapToGlobal(frame.bottomRight()));
}

QRect GetWindowFrameGeometry(const QWidget *widget)
{
    if (!widget)
        return QRect();
    const QWidget *window = widget->window();
    // A window hosted for another toolkit: the host's window, else its own native window.
    HWND host = nullptr;
    bool hosted = false;
    if (const auto *bridge = dynamic_cast<const ZrWin32WidgetBridge *>(window)) {
        hosted = true;
        host = bridge->parentWindow();
    } else if (const auto *winWidget = qobject_cast<const ZrWinWidget *>(window)) {
        hosted = true;
        host = winWidget->parentWindow();
    }
    if (!hosted)
        return frameOf(window);
    // A null rectangle comes back for a missing host as well as for a handle the window table does
    // not know; the hosted window's own rectangle is then used.
    const QRect hostRect = GetHWNDWindowRect(host);
    if (!hostRect.isNull())
        return hostRect;
    return GetHWNDWindowRect(GetHWNDForWidget(window));
}

QRect GetHWNDWindowRect(HWND hwnd)
{
    if (!hwnd)
        return QRect();
    QObject *object = ZrWindowTable::object(hwnd);
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->frameGeometry();
    if (auto *window = qobject_cast<QWindow *>(object))
        return window->frameGeometry();
    return QRect();
}

QRect EnsureVisible(const QRect &rect)
{
    QScreen *screen = nearestScreen(rect);
    if (!screen)
        return rect;
    return shiftInto(rect, screen->availableGeometry());
}

bool EnsureWindowVisible(HWND hwnd)
{
    QWindow *window = ownWindow(hwnd);
    // Only a root window: an owner (the transient parent) does not count as parent.
    if (!window || window->parent() || (window->windowStates() & Qt::WindowMaximized))
        return false;
    const QRect frame = window->frameGeometry();
    QScreen *screen = nearestScreen(frame);
    if (!screen)
        return false;
    // Both the rectangle and setFramePosition() refer to the frame, so the decoration stays inside
    // the work area too. True is returned even if the window was already in place.
    window->setFramePosition(shiftInto(frame, screen->availableGeometry()).topLeft());
    return true;
}

bool EnsureWindowVisible(const QWidget *widget)
{
    if (!widget)
        return false;
    return EnsureWindowVisible(GetHWNDForWidget(widget));
}

bool IsGeometryValid(const QRect &rect, bool partly)
{
    // Stricter than the checks above, since QApplication::desktop() belongs to the widgets module
    // and a plain QGuiApplication does not offer it.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    const QDesktopWidget *desktop = QApplication::desktop();
    if (!desktop)
        return false;
    const QRect area = desktop->geometry();
    // For a desktop 1920 wide, a rectangle at 1800 with width 400 passes when partly is set, given
    // that it fits vertically, and fails otherwise.
    return partly ? area.intersects(rect) : area.contains(rect);
}

bool IsGeometryValid(const QRectF &rect, bool partly)
{
    return IsGeometryValid(rect.toRect(), partly);
}

bool IsGeometryValid(const QWidget *widget, bool partly)
{
    if (!widget)
        return false;
    return IsGeometryValid(widget->geometry(), partly);
}

} // namespace ZrControlUtils
