#pragma once

#include "ZrLoggerExport.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class ZrLoggerPrivate;

// One logger per source file: writes into the log4cpp category "<module>.<file base name>"
// and mirrors every message it writes into Qt's message handler.
class ZRLOGGER_EXPORT ZrLogger
{
public:
    enum ZrLogLevel : int32_t { Debug = 0, Info = 1, Warning = 2, Critical = 3 };

    ZrLogger(const char *module, const char *sourceFile);
    ~ZrLogger();
    ZrLogger(const ZrLogger &) = delete;
    ZrLogger &operator=(const ZrLogger &) = delete;

    static ZrLogger create(const char *module, const char *sourceFile);

    bool canLog(ZrLogLevel level) const;
    void log(ZrLogLevel level, const char *function, int line, const QString &message) const;

    static QString escapeNonPrintable(const QString &text);
    static QString formatError(unsigned int code);
    static QString formatSysError(int errnum);

    // Configures log4cpp from "log.properties" in the directory; does nothing when the
    // directory is empty or holds no such file. Throws log4cpp::ConfigureFailure.
    static void initialize(const QString &directory);

    static std::string makeLoggerCategoryName(const char *module, const char *sourceFile);
    static int toLog4cppPriority(ZrLogLevel level);

private:
    std::unique_ptr<ZrLoggerPrivate> d;
};

namespace ZrLoggerDetail {
inline QString toLogText(const QString &v) { return v; }
inline QString toLogText(const char *v) { return QString::fromUtf8(v); }
inline QString toLogText(const std::string &v) { return QString::fromStdString(v); }
inline QString toLogText(const QByteArray &v) { return QString::fromUtf8(v); }
inline QString toLogText(QChar v) { return QString(v); }
inline QString toLogText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
template <typename T>
inline std::enable_if_t<std::is_arithmetic_v<T>, QString> toLogText(T v)
{
    return QString::number(v);
}
template <typename T>
inline std::enable_if_t<std::is_enum_v<T>, QString> toLogText(T v)
{
    return QString::number(static_cast<std::underlying_type_t<T>>(v));
}
} // namespace ZrLoggerDetail

// Fills "%1", "%2", ... of the format with the arguments, each once, and logs the result.
// Does not ask canLog: callers do that first, so disabled levels cost no formatting.
template <typename... Args>
void logFormatted(const ZrLogger &logger, ZrLogger::ZrLogLevel level, const char *function,
                  int line, const QString &format, const Args &...args)
{
    if constexpr (sizeof...(Args) == 0)
        logger.log(level, function, line, format);
    else
        logger.log(level, function, line, format.arg(ZrLoggerDetail::toLogText(args)...));
}

#define ZR_LOG(logger, level, function, ...)                                                \
    do {                                                                                   \
        if ((logger).canLog(level))                                                        \
            logFormatted((logger), (level), (function), __LINE__, __VA_ARGS__);            \
    } while (0)

// Logs an expression as its source text, an equals sign and its value in double quotes.
#define ZR_LOG_EXPR(logger, level, function, expression)                                   \
    ZR_LOG(logger, level, function, QStringLiteral("%1=\"%2\""), QStringLiteral(#expression), \
           (expression))
