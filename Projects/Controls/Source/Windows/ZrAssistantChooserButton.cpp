/*
 * Shows an action as a fixed-size button that paints itself completely. Checked state, enabled
 * state and icon come from the default action, and paintEvent() turns them into frame, fill and
 * icon mode.
 */
#include "ZrAssistantChooserButton.h"

#include "ZrHighDpi.h"

#include <QPainter>
#include <QStyle>

ZrAssistantChooserButton::ZrAssistantChooserButton(QAction *action, QWidget *parent)
    : ZrToolButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(ZrHighDpi::getDpiAdjustedSize(64, 64, this));
    setAutoRaise(true);
    setDefaultAction(action);
    setFocusPolicy(Qt::NoFocus);
}

void ZrAssistantChooserButton::paintEvent(QPaintEvent *)
{
    // One pixel less each way, because drawRect() with a one pixel pen draws its right and bottom
    // edges just outside the rectangle.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    if (frame.isEmpty())
        return;
    // At 64 x 64 pixels the frame is 63 wide, 5 percent of it truncates to 3, and the icon gets 57
    // x 57.
    const int dx = int(frame.width() * 0.05);
    const int dy = int(frame.height() * 0.05);
    const QRect inner = frame.adjusted(dx, dy, -dx, -dy);
    const QIcon shown = icon();
    const QSize iconSize = shown.actualSize(inner.size(), QIcon::Normal, QIcon::Off);
    const QRect iconRect = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, iconSize, inner);

    QPainter painter(this);
    if (isChecked()) {
        painter.setPen(QColor(51, 153, 255));
        painter.setBrush(QColor(51, 153, 255, 20));
        painter.drawRect(frame);
    }
    shown.paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled,
                isChecked() ? QIcon::On : QIcon::Off);
}
