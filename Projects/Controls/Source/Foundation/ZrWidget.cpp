/*
 * Adds show, focus and close notifications to QWidget, and passes retranslation from one ZrWidget
 * down to the next, across the plain widgets between them. The event overrides let QWidget handle
 * the event first and emit afterwards. The geometry calls act on window(), so a child saves or
 * restores the window it sits in.
 */
#include "ZrWidget.h"

#include "ZrWindowState.h"

#include <QCloseEvent>

ZrWidget::ZrWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

ZrWidget::~ZrWidget() = default;

void ZrWidget::retranslateUi()
{
    const QList<ZrWidget *> descendants = findChildren<ZrWidget *>(QString(), Qt::FindChildrenRecursively);
    for (ZrWidget *widget : descendants) {
        // The search also finds deeper ZrWidgets: with B in A and C in B, A calls only B, and B's
        // own call reaches C.
        if (widget && widget->parentZrWidget() == this)
            widget->retranslateUi();
    }
}

void ZrWidget::loadGeometry(const QString &xml)
{
    ApplyWindowStateFromXml(window(), xml, false);
}

void ZrWidget::loadFrameGeometry(const QString &xml)
{
    ApplyWindowStateFromXml(window(), xml, true);
}

QString ZrWidget::saveGeometry()
{
    return ConvertWindowStateToXml(window());
}

void ZrWidget::resizeWithFrame(int width, int height)
{
    const QRect frame = frameGeometry();
    // The frame's extra is taken off: with an 816 x 639 frame around 800 x 600, a request for 1000
    // x 700 resizes to 984 x 661.
    resize(width - (frame.width() - this->width()), height - (frame.height() - this->height()));
}

void ZrWidget::firstShowEvent(QShowEvent *)
{
    emit firstShown();
}

void ZrWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit gainedFocus();
}

void ZrWidget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void ZrWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShowPending) {
        firstShowEvent(event);
        m_firstShowPending = false;
    }
}

QWidget *ZrWidget::parentZrWidget() const
{
    QWidget *current = parentWidget();
    while (current && !current->inherits("ZrWidget"))
        current = current->parentWidget();
    return current;
}
