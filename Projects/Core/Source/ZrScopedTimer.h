#pragma once

#include "ZrCoreExport.h"

#include <QElapsedTimer>
#include <QString>

// Reports "<name> <ms> ms" as a Qt debug message when the scope took at least the threshold.
class ZRCORE_EXPORT ZrScopedTimer
{
public:
    ZrScopedTimer(const QString &name, int thresholdMs);
    ZrScopedTimer(const ZrScopedTimer &other);
    ZrScopedTimer &operator=(const ZrScopedTimer &other);
    ~ZrScopedTimer();

private:
    QString m_name;
    int m_thresholdMs;
    QElapsedTimer m_timer;
};

// For hosts that cannot keep the object in a scope (name in UTF-8): the timer always reports
// when destroyed.
extern "C" {
ZRCORE_EXPORT ZrScopedTimer *CreateScopedTimer(const char *name);
ZRCORE_EXPORT void DestroyScopedTimer(ZrScopedTimer *timer);
}
