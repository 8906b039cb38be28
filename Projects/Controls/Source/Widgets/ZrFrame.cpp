/*
 * Turns Qt's focus events into signals, sent after the base class has handled the event, and
 * leaves retranslateUi empty for subclasses.
 */
#include "ZrFrame.h"

ZrFrame::ZrFrame(QWidget *parent, Qt::WindowFlags f)
    : QFrame(parent, f)
{
}

ZrFrame::~ZrFrame() = default;

void ZrFrame::retranslateUi()
{
}

void ZrFrame::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit gainedFocus();
}

void ZrFrame::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    emit lostFocus();
}
