#pragma once

#include "ZrAlignment.h"
#include "ZrControlsExport.h"
#include "ZrWindowTypes.h"

#include <QRect>
#include <QRectF>

class QWidget;

// The rectangle a placement refers to.
enum ZrWindowPositionReference : int {
    ReferenceScreen = 0,
    ReferenceWindow = 1,
    ReferenceWidget = 2,
    ReferenceFullScreen = 3,
    ReferenceMaximized = 4,
};

// Placing widgets and windows on the screens. A monitor is a QScreen; its work area is the
// screen's available geometry; the monitor nearest to a rectangle is the screen it overlaps
// most, else the closest one.
namespace ZrControlUtils {

// False for a null widget, an empty rectangle or a frame already centred there.
ZRCONTROLS_EXPORT bool CenterWidgetToGeometry(QWidget *widget, const QRect &rect);
ZRCONTROLS_EXPORT bool CenterWidgetToParentWidget(QWidget *widget, const QWidget *parent);
ZRCONTROLS_EXPORT bool CenterWidgetToParentWindow(QWidget *widget, const QWidget *parent);
ZRCONTROLS_EXPORT bool CenterWidgetToScreenOfParent(QWidget *widget, const QWidget *parent);
ZRCONTROLS_EXPORT bool CenterWidgetToScreen(QWidget *widget);

// Puts the widget beside a point of the parent's reference rectangle: the anchor alignment picks
// the point, the widget alignment the side of it the widget lies on; then into the work area.
ZRCONTROLS_EXPORT bool RepositionWidgetToParent(QWidget *widget, const QWidget *parent,
                                                ZrWindowPositionReference reference,
                                                const ZrAlignment &anchorAlignment,
                                                const ZrAlignment &widgetAlignment);

// Null rectangle for the references that are no rectangle (3, 4) and unknown values.
ZRCONTROLS_EXPORT QRect GetGeometryForReference(const QWidget *widget, ZrWindowPositionReference reference);
// Available geometry of the screen at the widget's centre, else of the primary screen.
ZRCONTROLS_EXPORT QRect GetScreenGeometry(const QWidget *widget);
// The frame in global coordinates; null for a null widget or one without parent widget.
ZRCONTROLS_EXPORT QRect GetWidgetFrameGeometry(const QWidget *widget);
// The frame of the widget's top-level window; null for a null widget. A top-level host bridge
// or ZrWinWidget answers with its host window's rectangle, else with its own native window's
// (GetHWNDWindowRect), else null.
ZRCONTROLS_EXPORT QRect GetWindowFrameGeometry(const QWidget *widget);
// The frame of a window of this process; null for any other handle.
ZRCONTROLS_EXPORT QRect GetHWNDWindowRect(HWND hwnd);

// Shifted (never resized) into the work area of the nearest monitor: right, bottom, left, top.
ZRCONTROLS_EXPORT QRect EnsureVisible(const QRect &rect);
// Moves a top-level window of this process that is not maximised into its monitor's work area.
ZRCONTROLS_EXPORT bool EnsureWindowVisible(HWND hwnd);
ZRCONTROLS_EXPORT bool EnsureWindowVisible(const QWidget *widget);

// Against the desktop rectangle: partly means intersecting, otherwise contained.
ZRCONTROLS_EXPORT bool IsGeometryValid(const QRect &rect, bool partly);
ZRCONTROLS_EXPORT bool IsGeometryValid(const QRectF &rect, bool partly);
ZRCONTROLS_EXPORT bool IsGeometryValid(const QWidget *widget, bool partly);

} // namespace ZrControlUtils
