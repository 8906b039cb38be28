/*
 * Paints one colour square and turns focus changes into selection. Gaining the focus runs select,
 * which highlights and emits selected; hovering highlights without emitting, so passing the mouse
 * over a square does not choose it.
 */
#include "ZrColorRect.h"

#include <QPainter>

ZrColorRect::ZrColorRect(const QColor &color, QWidget *parent, Qt::WindowFlags flags)
    : ZrWidget(parent, flags)
{
    setColor(color);
    // Click only: Tab passes over the single squares, and the group widget takes it instead.
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(32, 32);
}

ZrColorRect::~ZrColorRect() = default;

void ZrColorRect::setColor(const QColor &color)
{
    m_brush = QBrush(color, Qt::SolidPattern);
    update();
}

void ZrColorRect::select()
{
    m_highlighted = true;
    repaint();
    emit selected(color());
}

void ZrColorRect::unselect()
{
    m_highlighted = false;
    repaint();
}

void ZrColorRect::mouseDoubleClickEvent(QMouseEvent *event)
{
    ZrWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void ZrColorRect::focusInEvent(QFocusEvent *event)
{
    ZrWidget::focusInEvent(event);
    select();
}

void ZrColorRect::focusOutEvent(QFocusEvent *event)
{
    ZrWidget::focusOutEvent(event);
    unselect();
}

void ZrColorRect::enterEvent(QEvent *event)
{
    ZrWidget::enterEvent(event);
    m_highlighted = true;
    repaint();
}

void ZrColorRect::leaveEvent(QEvent *event)
{
    ZrWidget::leaveEvent(event);
    // The mouse leaving must not clear the highlight of the focused square.
    if (!hasFocus())
        unselect();
}

void ZrColorRect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::HighQualityAntialiasing);
    const auto pen = [](const QColor &color, Qt::PenStyle style) {
        return QPen(QBrush(color), 1.0, style, Qt::SquareCap, Qt::BevelJoin);
    };
    painter.setBrush(m_brush);
    painter.setPen(pen(m_highlighted ? QColor(Qt::gray) : QColor(Qt::black), Qt::SolidLine));
    // At 32 pixels this is a 25 pixel square from 3 to 28, leaving room for the dotted frame,
    // which runs from 0 to 31.
    painter.drawRoundedRect(QRectF(3, 3, width() - 7, height() - 7), 5, 5, Qt::AbsoluteSize);
    if (m_highlighted) {
        // A fill here would cover the square just painted.
        painter.setBrush(Qt::transparent);
        painter.setPen(pen(Qt::black, Qt::DotLine));
        painter.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), 2, 2, Qt::AbsoluteSize);
    }
}
