#pragma once

#include "ZrLogger.h"

#include <exception>
#include <utility>

// Runs the body of a plain C entry point: a host of another language cannot catch C++
// exceptions, so whatever the body throws is logged at Warning under the entry's name and the
// entry answers its failure value instead.
template <typename Result, typename Body>
Result ZrGuardedCall(const ZrLogger &logger, const char *entry, Result failure, Body &&body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception &error) {
        ZR_LOG(logger, ZrLogger::Warning, entry, "Error: %1", QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ZR_LOG(logger, ZrLogger::Warning, entry, "Error: Unknown");
    }
    return failure;
}

// The same for an entry without a result.
template <typename Body>
void ZrGuardedCall(const ZrLogger &logger, const char *entry, Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &error) {
        ZR_LOG(logger, ZrLogger::Warning, entry, "Error: %1", QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ZR_LOG(logger, ZrLogger::Warning, entry, "Error: Unknown");
    }
}
