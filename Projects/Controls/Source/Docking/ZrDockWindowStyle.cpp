/*
 * Draws the title bar of a dock window in place of the application style and leaves everything
 * else to that style. drawControl takes the bar from the content's margins, measures the button
 * area with the style's pixel metrics, and asks titleGradientStop where the solid colour ends. The
 * dock itself says whether it is active and leading, which selects the bar and text colours.
 */
#include "ZrDockWindowStyle.h"

#include "ZrDockWindow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionDockWidget>

ZrDockWindowStyle::ZrDockWindowStyle(QObject *parent, QColor activeTitleBarColor,
                                     QColor inactiveTitleBarColor, QColor leaderTitleTextColor)
    : QProxyStyle()
    , m_activeTitleBarColor(activeTitleBarColor)
    , m_inactiveTitleBarColor(inactiveTitleBarColor)
    , m_leaderTitleTextColor(leaderTitleTextColor)
{
    // The QProxyStyle constructor takes a base style, not a parent; given none it uses the
    // application's style, so the parent is set separately.
    if (parent)
        setParent(parent);
}

QColor ZrDockWindowStyle::activeTitleBarColor() const
{
    return m_activeTitleBarColor;
}

QColor ZrDockWindowStyle::inactiveTitleBarColor() const
{
    return m_inactiveTitleBarColor;
}

QColor ZrDockWindowStyle::leaderTitleTextColor() const
{
    return m_leaderTitleTextColor;
}

void ZrDockWindowStyle::setActiveTitleBarColor(const QColor &color)
{
    m_activeTitleBarColor = color;
}

void ZrDockWindowStyle::setInactiveTitleBarColor(const QColor &color)
{
    m_inactiveTitleBarColor = color;
}

void ZrDockWindowStyle::setLeaderTitleTextColor(const QColor &color)
{
    m_leaderTitleTextColor = color;
}

float ZrDockWindowStyle::titleGradientStop(int width, int buttonArea)
{
    const float w = static_cast<float>(width);
    // This works out to 1 - 5 * buttonArea / width. A bar of 300 with a button area of 22 gives
    // 190 / 300, about 0.63; a bar of 120 gives 10 / 120, about 0.08, and ends up as 1.0.
    float stop = ((w - 5.0f * static_cast<float>(buttonArea)) / (w / 100.0f)) / 100.0f;
    // The negated test also catches the NaN of 0 / 0, for which a plain stop <= 0.1f would be
    // false.
    if (!(stop > 0.1f) || stop >= 1.0f)
        stop = 1.0f;
    return stop;
}

void ZrDockWindowStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const auto *dock = qobject_cast<const ZrDockWindow *>(widget);
    const auto *dockOption = qstyleoption_cast<const QStyleOptionDockWidget *>(option);
    if (element != CE_DockWidgetTitle || !dock || !dockOption) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    const QMargins content = dock->widget() ? dock->widget()->contentsMargins() : QMargins();
    const QRect r = option->rect;
    // The bar keeps to the content's left and right margins and leaves two pixels free at the top.
    const QRect bar(r.x() + content.left(), r.y() + 2, r.width() - content.right() - content.left(),
                    r.height() - 2);

    const int fw = pixelMetric(PM_DockWidgetFrameWidth, option, widget);
    const int mw = pixelMetric(PM_DockWidgetTitleMargin, option, widget);
    const int bs = pixelMetric(PM_SmallIconSize, option, widget);
    const int bm = pixelMetric(PM_DockWidgetTitleBarButtonMargin, option, widget);
    // With a title margin of 2, a frame of 1, icons of 16 and a button margin of 2, a dock that
    // can close and float gets 3 + 16 + 16 + 2 = 37.
    int buttons = mw + fw;
    if (dockOption->closable)
        buttons += bs;
    if (dockOption->floatable)
        buttons += bs;
    if (dockOption->closable && dockOption->floatable)
        buttons += bm;

    const float stop = titleGradientStop(bar.width(), buttons);
    QLinearGradient gradient(QPointF(0, 0), QPointF(bar.width(), bar.height()));

    QRect text;
    if (option->direction == Qt::LeftToRight)
        text = QRect(bar.x() + mw + fw, bar.y() + mw, bar.width() - buttons - mw, bar.height() - mw);
    else
        text = QRect(bar.x() + buttons + mw, bar.y() + mw, bar.width() - mw - fw, bar.height() - mw);
    const QString title = option->fontMetrics.elidedText(dockOption->title, Qt::ElideRight,
                                                         text.width() - text.x(), 0);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool active = dock->isActive();
    gradient.setColorAt(0.0, active ? m_activeTitleBarColor : m_inactiveTitleBarColor);
    gradient.setColorAt(stop, active ? m_activeTitleBarColor : m_inactiveTitleBarColor);
    gradient.setColorAt(1.0, Qt::white);
    painter->fillRect(bar, QBrush(gradient));
    if (active && dock->isLeader()) {
        const QPen pen = painter->pen();
        painter->setPen(m_leaderTitleTextColor);
        painter->drawText(QRectF(text), title);
        painter->setPen(pen);
    } else {
        painter->drawText(QRectF(text), title);
    }
    painter->restore();
}
