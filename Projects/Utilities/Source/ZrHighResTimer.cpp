/*
 * Times nested sections with the steady clock: start pushes a named counter reading, the elapsed
 * functions compare the top reading with a fresh one, and the stop functions also pop it.
 * Everything is computed in whole microseconds first; the double versions divide by 1000 to give
 * milliseconds.
 */
#include "ZrHighResTimer.h"

#include <QDebug>
#include <QString>

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;
}

bool ZrHighResTimer::ok() const
{
    // 0 means not asked yet. An unusable clock gives -1, which is kept, so the query is not
    // repeated.
    if (m_frequency == 0)
        m_frequency = GetFrequency();
    return m_frequency > 0;
}

void ZrHighResTimer::start()
{
    start(std::string());
}

void ZrHighResTimer::start(std::string &&name)
{
    if (ok())
        m_startPoints.emplace_back(std::move(name), GetCounter());
}

void ZrHighResTimer::start(const std::string &name)
{
    if (ok())
        m_startPoints.emplace_back(name, GetCounter());
}

int64_t ZrHighResTimer::elapsedMicroseconds() const
{
    if (m_startPoints.empty() || !ok())
        return 0;
    return GetElapsedMicroseconds(m_startPoints.back().second, GetCounter(), m_frequency);
}

double ZrHighResTimer::elapsed() const
{
    return double(elapsedMicroseconds()) / 1000.0;
}

int64_t ZrHighResTimer::stopMicroseconds(bool print)
{
    if (m_startPoints.empty() || !ok())
        return 0;
    // Taken before the printing below, so the output does not count towards the measured time.
    const int64_t microseconds = elapsedMicroseconds();
    if (print) {
        qDebug() << QString::asprintf("%-15s %10.3fms", m_startPoints.back().first.c_str(),
                                      double(microseconds) / 1000.0);
    }
    // Popped only now because the printed name is read from the top entry.
    m_startPoints.pop_back();
    return microseconds;
}

double ZrHighResTimer::stop(bool print)
{
    return double(stopMicroseconds(print)) / 1000.0;
}

int64_t ZrHighResTimer::GetCounter()
{
    return static_cast<int64_t>(Clock::now().time_since_epoch().count());
}

int64_t ZrHighResTimer::GetFrequency()
{
    // The steady clock's tick is fixed at compile time; the query cannot fail here.
    static const int64_t frequency = Clock::period::num == 1 ? int64_t(Clock::period::den) : -1;
    return frequency;
}

int64_t ZrHighResTimer::GetElapsedMicroseconds(int64_t start, int64_t stop, int64_t frequency)
{
    // A frequency of 0 or below would make the quotient infinite or meaningless.
    if (frequency <= 0)
        return 0;
    // Subtracting as unsigned wraps instead of overflowing a signed value.
    const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(stop) - static_cast<uint64_t>(start));
    // For example, 2500000 ticks at 1000000000 per second give 2500; a fraction is cut off.
    return static_cast<int64_t>(double(ticks) * 1000000.0 / double(frequency));
}
