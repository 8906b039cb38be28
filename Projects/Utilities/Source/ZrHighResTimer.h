#pragma once

#include "ZrUtilitiesExport.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Measures elapsed time with a monotonic high-resolution counter. Start points form a stack,
// so nested measurements stop in reverse order of their start.
class ZRUTILITIES_EXPORT ZrHighResTimer
{
public:
    ZrHighResTimer() = default;

    bool ok() const;
    bool operator!() const { return !ok(); }

    void start();
    void start(std::string &&name);
    void start(const std::string &name);

    int64_t elapsedMicroseconds() const;
    double elapsed() const;

    int64_t stopMicroseconds(bool print);
    double stop(bool print);

    static int64_t GetCounter();
    static int64_t GetFrequency();
    static int64_t GetElapsedMicroseconds(int64_t start, int64_t stop, int64_t frequency);

private:
    std::vector<std::pair<std::string, int64_t>> m_startPoints;
    mutable int64_t m_frequency = 0;
};
