#pragma once

// Error logging of the synchronous SQL API: runs the work, logs a failure at warning level
// with the operation's message ("... Error: %1", %1 the exception's text or "unknown") and
// rethrows the same exception.

#include "ZrLogger.h"

#include <QString>

#include <exception>

template <class Work>
auto zrNeoSqlLogged(const ZrLogger &logger, const char *function, const char *message, Work &&work)
    -> decltype(work())
{
    try {
        return work();
    } catch (const std::exception &e) {
        ZR_LOG(logger, ZrLogger::Warning, function, QString::fromLatin1(message), QString::fromLocal8Bit(e.what()));
        throw;
    } catch (...) {
        ZR_LOG(logger, ZrLogger::Warning, function, QString::fromLatin1(message), QStringLiteral("unknown"));
        throw;
    }
}
