/*
 * Plays an animated image centred on a display widget. The movie exists only after setAnimation
 * has succeeded; new frames make the widget repaint, and its paint event has to call
 * paintAnimation to draw the current one. Running and visible are separate states: starting sets
 * both, stopping leaves the frame shown, and hiding leaves the movie running.
 */
#include "ZrBackgroundAnimation.h"

#include "ZrHighDpi.h"
#include "ZrMovie.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

ZrBackgroundAnimation::ZrBackgroundAnimation(QWidget *displayWidget)
    : m_displayWidget(displayWidget)
{
}

ZrBackgroundAnimation::ZrBackgroundAnimation() = default;

ZrBackgroundAnimation::~ZrBackgroundAnimation()
{
    if (m_movie) {
        m_movie->stop();
        delete m_movie;
    }
}

bool ZrBackgroundAnimation::setAnimation(ZrBackgroundAnimationStyle style, bool start)
{
    switch (int(style)) {
    case 0:
        return setAnimation(QStringLiteral(":/Animations/Load.gif"), start);
    case 1:
        return setAnimation(QStringLiteral(":/Animations/Load-new.gif"), start);
    case 2:
        return setAnimation(QStringLiteral(":/Animations/orangeSpinner.gif"), start);
    case 3:
        return setAnimation(QStringLiteral(":/Animations/blackSpinner.gif"), start);
    default:
        // An unknown style leaves the present movie as it was.
        return false;
    }
}

bool ZrBackgroundAnimation::setAnimation(const QString &fileName, bool start)
{
    if (fileName.isEmpty())
        return false;
    if (m_movie) {
        m_movie->setFileName(fileName);
    } else {
        m_movie = new ZrMovie(fileName);
        // Connected only when the movie is created, so the widget set at that moment is the one
        // that new frames repaint.
        if (m_displayWidget)
            QObject::connect(m_movie, &QMovie::frameChanged, m_displayWidget, qOverload<>(&QWidget::repaint));
    }
    if (start)
        startAnimation();
    return true;
}

void ZrBackgroundAnimation::startAnimation()
{
    if (!m_movie)
        return;
    if (m_movie->state() != QMovie::Running)
        m_movie->start();
    m_visible = true;
}

void ZrBackgroundAnimation::stopAnimation()
{
    if (m_movie)
        m_movie->stop();
}

void ZrBackgroundAnimation::showAnimation()
{
    if (!m_movie)
        return;
    m_visible = true;
    repaintNow();
}

void ZrBackgroundAnimation::hideAnimation()
{
    if (!m_movie)
        return;
    m_visible = false;
    repaintNow();
}

void ZrBackgroundAnimation::repaintNow()
{
    // repaint() paints at once, so calling it while the widget is already painting would recurse.
    if (m_displayWidget && !m_displayWidget->paintingActive())
        m_displayWidget->repaint();
}

void ZrBackgroundAnimation::paint(QPaintEvent *event)
{
    paintAnimation(event);
}

bool ZrBackgroundAnimation::paintAnimation(QPaintEvent *event)
{
    if (!m_visible || !m_movie || !m_displayWidget)
        return false;
    QRect frame = m_movie->frameRect();
    // A valid scaled size replaces the frame's own size before the DPI adjustment, so the two add
    // up.
    if (m_movie->scaledSize().isValid())
        frame.setSize(m_movie->scaledSize());
    if (m_adjustToHighDpi)
        frame = ZrHighDpi::getDpiAdjustedRect(frame, static_cast<QWidget *>(nullptr));
    // Without DPI adjustment, a 32x32 frame in a 200x100 widget has its centre moved to (99, 49)
    // and its top left corner to (84, 34).
    frame.moveCenter(m_displayWidget->rect().center());
    // Nothing is drawn when the area being repainted does not touch the frame.
    if (!frame.intersects(event->rect()))
        return false;
    QPainter painter(m_displayWidget);
    painter.drawPixmap(frame, m_movie->currentPixmap());
    return true;
}

QSize ZrBackgroundAnimation::getCurrentFrameSize() const
{
    if (!m_movie)
        return QSize();
    const QPixmap frame = m_movie->currentPixmap();
    return frame.isNull() ? QSize() : frame.size();
}

QSize ZrBackgroundAnimation::getScaledSize() const
{
    return m_movie ? m_movie->scaledSize() : QSize();
}

void ZrBackgroundAnimation::setScaledSize(const QSize &size)
{
    // Has no effect before setAnimation has created the movie; the size is not remembered for
    // later.
    if (m_movie)
        m_movie->setScaledSize(size);
}

void ZrBackgroundAnimation::setAdjustToHighDpi(bool adjust)
{
    m_adjustToHighDpi = adjust;
}

bool ZrBackgroundAnimation::getAdjustToHighDpi() const
{
    return m_adjustToHighDpi;
}

void ZrBackgroundAnimation::setDisplayWidget(QWidget *widget)
{
    m_displayWidget = widget;
}
