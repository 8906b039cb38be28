#pragma once

#include "ZrCoreExport.h"

#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

// Where, relative to a reference rectangle, a second window should go. Other values act as
// Center.
enum ZrPreferredPosition : qint32
{
    Center = 0,
    Left = 1,
    Top = 2,
    Right = 3,
    Bottom = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8
};

// The point of the rectangle widened by (factor - 1) of its width and height on each side that
// the position names; (0, 0) for an invalid rectangle. Callers pass 1.2.
ZRCORE_EXPORT QPoint GetPositionForPreferredLocation(const QRect &rectangle,
                                                     ZrPreferredPosition position, float factor);

// The screen for a second window beside one on the given screen: with fewer than two screens
// the first (null without any); otherwise never the given one, free screens before screens
// showing a visible top-level widget, then the nearest to the preferred point. Null for null.
ZRCORE_EXPORT QScreen *GetSecondScreenRelativeToOther(QScreen *screen, ZrPreferredPosition position);
ZRCORE_EXPORT QScreen *GetSecondScreenRelativeToWindow(QWidget *window, ZrPreferredPosition position);

// The client rectangle that, with the window's frame around it, fills the available area of
// the screen GetSecondScreenRelativeToWindow chooses.
ZRCORE_EXPORT QRect GetMaximumGeometryRelativeToWindow(QWidget *window, ZrPreferredPosition position);

// Writes the window's size information to the debug output; always a null rectangle.
ZRCORE_EXPORT QRect GetPreferredGeometryForWindowRelativeToOther(QWidget *window, QWidget *other,
                                                                 ZrPreferredPosition position);
