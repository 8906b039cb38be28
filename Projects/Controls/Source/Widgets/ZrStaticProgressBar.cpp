/*
 * Paints a progress bar from a cached pixmap. Value and font changes mark the picture as outdated
 * and ask for an update; paintEvent() then draws groove, contents and label into it once. Hovering
 * leaves the cache alone and adds a light wash on top.
 */
#include "ZrStaticProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionProgressBar>

ZrStaticProgressBar::ZrStaticProgressBar(QWidget *parent)
    : ZrProgressBar(parent)
{
    setFixedSize(120, 22);
    connect(this, &QProgressBar::valueChanged, this, &ZrStaticProgressBar::repaintPixmap);
}

ZrStaticProgressBar::~ZrStaticProgressBar() = default;

void ZrStaticProgressBar::setFont(const QFont &font)
{
    // The font goes to the picture's painter, not to the widget's own font property.
    m_labelFont = font;
    m_pictureOutdated = true;
    update();
}

void ZrStaticProgressBar::repaintPixmap()
{
    // A repaint is already due, so a burst of value changes costs one redraw.
    if (m_pictureOutdated)
        return;
    m_pictureOutdated = true;
    update();
}

void ZrStaticProgressBar::enterEvent(QEvent *event)
{
    if (!m_hovered) {
        m_hovered = true;
        update();
    }
    ZrProgressBar::enterEvent(event);
}

void ZrStaticProgressBar::leaveEvent(QEvent *event)
{
    if (m_hovered) {
        m_hovered = false;
        update();
    }
    ZrProgressBar::leaveEvent(event);
}

void ZrStaticProgressBar::paintEvent(QPaintEvent *)
{
    if (m_pictureOutdated) {
        m_pictureOutdated = false;
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels to stay sharp: 120 by 22 at ratio 2 gives 240 by 44, still drawn
        // in logical units.
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        // Moves the top edge alone, so the height shrinks from 22 to 20.
        option.rect.setTop(2);
        QPainter picturePainter(&m_picture);
        picturePainter.setFont(m_labelFont);
        style()->drawControl(QStyle::CE_ProgressBarGroove, &option, &picturePainter, this);
        style()->drawControl(QStyle::CE_ProgressBarContents, &option, &picturePainter, this);
        style()->drawControl(QStyle::CE_ProgressBarLabel, &option, &picturePainter, this);
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), m_picture);
    if (m_hovered) {
        QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
        gradient.setColorAt(0, QColor(255, 255, 255, 110));
        gradient.setColorAt(0.5, QColor(255, 255, 255, 90));
        gradient.setColorAt(1, QColor(255, 255, 255, 110));
        painter.fillRect(rect(), gradient);
    }
}
