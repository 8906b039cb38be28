/*
 * Starts a clock in the constructor and reads it in the destructor, so the object's lifetime is
 * what gets measured.
 */
#include "ZrScopedTimer.h"

#include <QDebug>

ZrScopedTimer::ZrScopedTimer(const QString &name, int thresholdMs)
    : m_name(name)
    , m_thresholdMs(thresholdMs)
{
    m_timer.start();
}

// A copy keeps the original start time and reports separately when it is destroyed.
ZrScopedTimer::ZrScopedTimer(const ZrScopedTimer &other) = default;
ZrScopedTimer &ZrScopedTimer::operator=(const ZrScopedTimer &other) = default;

ZrScopedTimer::~ZrScopedTimer()
{
    const qint64 elapsed = m_timer.elapsed();
    if (elapsed >= m_thresholdMs)
        qDebug().noquote() << m_name << elapsed << "ms";
}

ZrScopedTimer *CreateScopedTimer(const char *name)
{
    return new ZrScopedTimer(QString::fromUtf8(name), 0);
}

void DestroyScopedTimer(ZrScopedTimer *timer)
{
    delete timer;
}
