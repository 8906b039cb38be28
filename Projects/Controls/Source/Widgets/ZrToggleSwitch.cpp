/*
 * Paints a switch and slides its thumb with a property animation. The toggled signal starts the
 * animation, each step goes through setOffset, which stores the position and requests a repaint,
 * and paintEvent draws from m_offset and the checked state.
 */
#include "ZrToggleSwitch.h"

#include "ZrIcon.h"

#include <QPainter>
#include <QPropertyAnimation>

ZrToggleSwitch::ZrToggleSwitch(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    init();
}

ZrToggleSwitch::ZrToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    init();
}

ZrToggleSwitch::~ZrToggleSwitch() = default;

void ZrToggleSwitch::init()
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The name must match the offset Q_PROPERTY, because the animation looks the property up by
    // string at run time.
    m_animation = new QPropertyAnimation(this, "offset", this);
    m_animation->setDuration(120);
    m_offset = endOffset(false);
    connect(this, &QAbstractButton::toggled, this, &ZrToggleSwitch::handleToggled);
}

int ZrToggleSwitch::trackWidth() const
{
    return 40;
}

int ZrToggleSwitch::trackHeight() const
{
    return 20;
}

int ZrToggleSwitch::thumbDiameter() const
{
    // 20 - 2 * 3 = 14, which leaves the margin above and below the thumb.
    return trackHeight() - 2 * m_margin;
}

int ZrToggleSwitch::endOffset(bool checked) const
{
    return checked ? trackWidth() - trackHeight() / 2 - m_margin : trackHeight() / 2;
}

int ZrToggleSwitch::offset() const
{
    return m_offset;
}

void ZrToggleSwitch::setOffset(int offset)
{
    m_offset = offset;
    update();
}

QColor ZrToggleSwitch::trackOnColor() const
{
    return m_trackOnColor;
}

void ZrToggleSwitch::setTrackOnColor(const QColor &color)
{
    m_trackOnColor = color;
    update();
}

QColor ZrToggleSwitch::trackOffColor() const
{
    return m_trackOffColor;
}

void ZrToggleSwitch::setTrackOffColor(const QColor &color)
{
    m_trackOffColor = color;
    update();
}

QColor ZrToggleSwitch::thumbColor() const
{
    return m_thumbColor;
}

void ZrToggleSwitch::setThumbColor(const QColor &color)
{
    m_thumbColor = color;
    update();
}

QSize ZrToggleSwitch::sizeHint() const
{
    return QSize(trackWidth() + 2, trackHeight() + 2);
}

QSize ZrToggleSwitch::minimumSizeHint() const
{
    return sizeHint();
}

void ZrToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Centres the track vertically: in the hinted height of 22 it starts at (22 - 20) / 2 = 1.
    const int top = (height() - trackHeight()) / 2;
    // The colour follows the checked state at once, while the thumb is still sliding.
    QColor track = isChecked() ? m_trackOnColor : m_trackOffColor;
    if (!isEnabled())
        track.setAlpha(100);
    painter.setBrush(track);
    painter.drawRoundedRect(QRect(0, top, trackWidth(), trackHeight()), 10, 10);
    QColor thumb = m_thumbColor;
    if (!isEnabled())
        thumb.setAlpha(180);
    painter.setBrush(thumb);
    // m_offset is the centre of the thumb: at 10, the unchecked position, its left edge is 10 - 14
    // / 2 = 3.
    painter.drawEllipse(QRect(m_offset - thumbDiameter() / 2, top + m_margin, thumbDiameter(), thumbDiameter()));
}

void ZrToggleSwitch::enterEvent(QEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    QWidget::enterEvent(event);
}

void ZrToggleSwitch::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sets the position directly, so a resize starts no slide.
    m_offset = endOffset(isChecked());
    update();
}

void ZrToggleSwitch::handleToggled(bool checked)
{
    m_animation->stop();
    // Starting from the current position lets a toggle in mid-slide turn back without a jump.
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(endOffset(checked));
    m_animation->start();
}
