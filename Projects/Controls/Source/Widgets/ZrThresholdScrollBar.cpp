/*
 * Arms on a range change and, while armed, signals when the value nears the maximum; the signal
 * itself disarms it.
 */
#include "ZrThresholdScrollBar.h"

ZrThresholdScrollBar::ZrThresholdScrollBar(int threshold, QWidget *parent)
    : QScrollBar(parent)
    , m_threshold(threshold)
{
    connect(this, &QScrollBar::valueChanged, this, &ZrThresholdScrollBar::checkCurrentValue);
    connect(this, &QScrollBar::rangeChanged, this, &ZrThresholdScrollBar::checkCurrentValue);
    // Slots run in connection order: a range change is checked with the old m_armed, and only then
    // arms it.
    connect(this, &QScrollBar::rangeChanged, this, &ZrThresholdScrollBar::enableReachedSignal);
    connect(this, &ZrThresholdScrollBar::thresholdReached, this, &ZrThresholdScrollBar::disableReachedSignal);
}

ZrThresholdScrollBar::~ZrThresholdScrollBar() = default;

void ZrThresholdScrollBar::resetValue()
{
    setValue(minimum());
}

void ZrThresholdScrollBar::checkCurrentValue()
{
    if (minimum() == maximum() || !m_armed)
        return;
    // With threshold 15 and maximum 100, a value of 86 signals (101 > 100) but 85 does not.
    if (value() + m_threshold > maximum())
        emit thresholdReached();
}

void ZrThresholdScrollBar::enableReachedSignal()
{
    m_armed = true;
}

void ZrThresholdScrollBar::disableReachedSignal()
{
    m_armed = false;
}
