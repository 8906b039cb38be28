#pragma once

#include "ZrCoreExport.h"

#include <QString>

#include <cstdint>

// A duration in milliseconds, rendered as a number with two decimals and a unit letter.
class ZRCORE_EXPORT ZrTimeSpan
{
public:
    explicit ZrTimeSpan(int32_t milliseconds);

    // Seconds beyond the 32-bit millisecond range are clamped to its ends.
    static ZrTimeSpan fromSeconds(int32_t seconds);

    // In the largest unit that holds at least one whole unit; every negative span is shown in
    // milliseconds, an empty one in hours.
    QString readable() const;
    QString readableAsDays() const;
    QString readableAsHours() const;
    QString readableAsMinutes() const;
    QString readableAsSeconds() const;
    QString readableAsMilliseconds() const;

private:
    static QString format(double value);

    int32_t m_milliseconds;
};
