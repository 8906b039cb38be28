/*
 * Turns a run of value changes into one late signal: while delayed edit is on, each change
 * restarts a 500 ms single-shot timer, and its timeout sends the value held by then.
 */
#include "ZrDoubleSpinBox.h"

#include <QKeyEvent>

ZrDoubleSpinBox::ZrDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    m_delayTimer.setInterval(500);
    m_delayTimer.setSingleShot(true);
    connect(&m_delayTimer, &QTimer::timeout, this, &ZrDoubleSpinBox::onTimeout);
    connect(this, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ZrDoubleSpinBox::onValueChanged);
}

ZrDoubleSpinBox::~ZrDoubleSpinBox() = default;

void ZrDoubleSpinBox::setDelayedEdit(bool on)
{
    m_delayedEdit = on;
    // Drops an announcement that is still waiting.
    if (!on)
        m_delayTimer.stop();
}

void ZrDoubleSpinBox::keyPressEvent(QKeyEvent *event)
{
    // Sent before the base class interprets the typed text for this key.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit returnPressed();
    QDoubleSpinBox::keyPressEvent(event);
}

void ZrDoubleSpinBox::onValueChanged(double)
{
    m_delayTimer.stop();
    if (m_delayedEdit)
        m_delayTimer.start();
}

void ZrDoubleSpinBox::onTimeout()
{
    emit valueChangedDelayed(value());
}
