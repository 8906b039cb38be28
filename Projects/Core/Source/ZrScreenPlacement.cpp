/*
 * Picks a screen for a second window and works out the rectangle it can fill there. A point beside
 * the current screen is computed first; with two or more screens, each is then ranked by whether
 * it shows a window of this application and by its distance to that point. The chosen screen's
 * available area is finally reduced by the window frame. No state is kept: screens and widgets are
 * read afresh on each call.
 */
#include "ZrScreenPlacement.h"

#include "ZrProcessWindows.h"

#include <QApplication>
#include <QDebug>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

QPoint GetPositionForPreferredLocation(const QRect &rectangle, ZrPreferredPosition position,
                                       float factor)
{
    if (!rectangle.isValid())
        return QPoint(0, 0);
    const float grow = factor - 1.0f;
    // A 100 by 50 rectangle at (0, 0) with factor 1.2 grows by 20 and 10 on each side, to (-20,
    // -10) through (119, 59); Right then gives (119, 24).
    const int dx = static_cast<int>(static_cast<float>(rectangle.width()) * grow);
    const int dy = static_cast<int>(static_cast<float>(rectangle.height()) * grow);
    const QRect widened(QPoint(rectangle.left() - dx, rectangle.top() - dy),
                        QPoint(rectangle.right() + dx, rectangle.bottom() + dy));
    qDebug() << "GetPositionForPreferredLocation" << rectangle << widened;
    switch (position) {
    case Left:
        return QPoint(widened.left(), widened.center().y());
    case Top:
        return QPoint(widened.center().x(), widened.top());
    case Right:
        return QPoint(widened.right(), widened.center().y());
    case Bottom:
        return QPoint(widened.center().x(), widened.bottom());
    case TopLeft:
        return widened.topLeft();
    case TopRight:
        return widened.topRight();
    case BottomLeft:
        return widened.bottomLeft();
    case BottomRight:
        return widened.bottomRight();
    case Center:
    default:
        return widened.center();
    }
}

QScreen *GetSecondScreenRelativeToOther(QScreen *screen, ZrPreferredPosition position)
{
    if (!screen)
        return nullptr;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        return screens.isEmpty() ? nullptr : screens.first();

    // The factor pushes the point past the edge, towards a neighbour: for an area of 1920 by 1080
    // at (0, 0) and Right it is (2303, 539), 576 from the centre of an equal screen to the right
    // and 3263 from one to the left.
    const QPoint target = GetPositionForPreferredLocation(screen->availableGeometry(), position, 1.2f);
    struct Candidate
    {
        QScreen *screen;
        bool occupied;
        int distance;
    };
    std::vector<Candidate> candidates;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QScreen *each : screens) {
        const int distance = (target - each->availableGeometry().center()).manhattanLength();
        // Minimised windows count too, since Qt still reports them as visible.
        const bool occupied = std::any_of(topLevels.cbegin(), topLevels.cend(), [each](QWidget *widget) {
            return widget->isVisible() && widget->screen() == each;
        });
        candidates.push_back({each, occupied, distance});
    }
    std::sort(candidates.begin(), candidates.end(), [screen](const Candidate &a, const Candidate &b) {
        const bool aGiven = a.screen == screen;
        const bool bGiven = b.screen == screen;
        if (aGiven != bGiven)
            return bGiven;
        // Compared before distance, so a free screen far away beats a nearer occupied one.
        if (a.occupied != b.occupied)
            return b.occupied;
        return a.distance < b.distance;
    });
    for (const Candidate &candidate : candidates)
        qDebug() << "GetSecondScreenRelativeToOther" << candidate.screen << candidate.occupied
                 << candidate.distance;
    // Never empty: at least two screens got past the early return, and each added a candidate.
    return candidates.front().screen;
}

QScreen *GetSecondScreenRelativeToWindow(QWidget *window, ZrPreferredPosition position)
{
    // The window must not be null; only a missing screen is handled further on.
    qDebug() << "GetSecondScreenRelativeToWindow" << window << window->frameGeometry();
    return GetSecondScreenRelativeToOther(window->screen(), position);
}

QRect GetMaximumGeometryRelativeToWindow(QWidget *window, ZrPreferredPosition position)
{
    QScreen *screen = GetSecondScreenRelativeToWindow(window, position);
    if (!screen)
        return QRect();
    const QMargins margins = GetWindowFrameMargins(window);
    const QRect available = screen->availableGeometry();
    // Margins of 8, 31, 8 and 8 (left, top, right, bottom) in an area from (0, 0) to (1919, 1039)
    // give (8, 31) to (1911, 1031).
    return QRect(QPoint(available.left() + margins.left(), available.top() + margins.top()),
                 QPoint(available.right() - margins.right(), available.bottom() - margins.bottom()));
}

QRect GetPreferredGeometryForWindowRelativeToOther(QWidget *window, QWidget *other,
                                                   ZrPreferredPosition position)
{
    Q_UNUSED(other)
    Q_UNUSED(position)
    qDebug() << "GetPreferredGeometryForWindowRelativeToOther" << window << window->size()
             << window->sizeHint() << window->minimumSizeHint() << window->sizePolicy();
    return QRect();
}
