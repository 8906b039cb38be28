/*
 * Plays a background animation in a fixed square that is scaled for DPI once, at construction;
 * each paint event runs the base painting first and then draws the animation over it.
 */
#include "ZrLoadingSpinner.h"

#include "ZrHighDpi.h"

ZrLoadingSpinner::ZrLoadingSpinner(int size, ZrBackgroundAnimationStyle style, QWidget *parent)
    : ZrWidget(parent)
{
    const QSize scaled = ZrHighDpi::getDpiAdjustedSize(QSize(size, size), this);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    m_animation = std::make_shared<ZrBackgroundAnimation>(this);
    m_animation->setAnimation(style, true);
    m_animation->startAnimation();
    m_animation->showAnimation();
    m_animation->setScaledSize(scaled);
    // Uses the size given to the animation above, so the two have to change together.
    setFixedSize(scaled);
}

ZrLoadingSpinner::~ZrLoadingSpinner() = default;

void ZrLoadingSpinner::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    m_animation->paint(event);
}
