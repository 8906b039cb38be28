#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrLogger.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <exception>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace ZrCallTraceDetail {
// The readable name of a type from its run-time type information.
CORVELLAINSTALLERLIB_EXPORT QString demangledName(const std::type_info &type);
CORVELLAINSTALLERLIB_EXPORT QString quotedLatin1(const char *data, size_t size);
CORVELLAINSTALLERLIB_EXPORT QString numberText(long long value);
CORVELLAINSTALLERLIB_EXPORT QString numberText(unsigned long long value);
CORVELLAINSTALLERLIB_EXPORT QString numberText(double value);
CORVELLAINSTALLERLIB_EXPORT QString stringListText(const QStringList &list);

template <typename T>
inline constexpr bool alwaysFalse = false;
} // namespace ZrCallTraceDetail

// The name of T as a traced call shows it, taken once.
template <typename T>
const QString &tracedTypeName()
{
    static const QString name = ZrCallTraceDetail::demangledName(typeid(T));
    return name;
}

// The text of a traced value: numbers in decimal (true is 1), texts and byte strings in double
// quotes (nullptr for null data), string lists in braces, "&not-printable" for a pointer to
// anything else, "not-printable" for every other type. In a string list the item after a
// password switch (-p, -pas…, -password, any case) shows as "***".
template <typename T>
QString tracedValueText(const T &value)
{
    using namespace ZrCallTraceDetail;
    if constexpr (std::is_same_v<T, bool>) {
        return numberText(static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return numberText(static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return numberText(static_cast<unsigned long long>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return numberText(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, QString>) {
        return QLatin1Char('"') + value + QLatin1Char('"');
    } else if constexpr (std::is_same_v<T, QStringList>) {
        return stringListText(value);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return value.isNull() ? QStringLiteral("nullptr") : quotedLatin1(value.constData(), size_t(value.size()));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return quotedLatin1(value.data(), value.size());
    } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
        // Never read past the array when it holds no terminator.
        size_t length = 0;
        while (length < std::extent_v<T> && value[length] != '\0')
            ++length;
        return quotedLatin1(value, length);
    } else if constexpr (std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
        return value ? quotedLatin1(value, std::char_traits<char>::length(value)) : QStringLiteral("nullptr");
    } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return value ? QStringLiteral("&not-printable") : QStringLiteral("nullptr");
    } else {
        return QStringLiteral("not-printable");
    }
}

// "(" type name ")" value text.
template <typename T>
QString formatTracedArgument(const T &value)
{
    return QLatin1Char('(') + tracedTypeName<T>() + QLatin1Char(')') + tracedValueText(value);
}

inline QString joinTracedArguments()
{
    return QString();
}

template <typename... Texts>
QString joinTracedArguments(const QString &first, const Texts &...rest)
{
    QString text = first;
    ((text += QStringLiteral(", ") + rest), ...);
    return text;
}

// Calls callable with the arguments and logs the call, its arguments (as they were on entry)
// and its result or exception at the level, under the caller's label and line. Exceptions
// are raised again unchanged; errno is left as the callee set it.
template <typename Callable, typename... Args>
decltype(auto) ZrCallTrace(const ZrLogger &logger, ZrLogger::ZrLogLevel level, const char *callerLabel, int line,
                           const char *calleeName, Callable &&callable, Args &&...args)
{
    const QString callee = QString::fromLatin1(calleeName);
    const QString arguments = joinTracedArguments(formatTracedArgument(args)...);
    logger.log(level, callerLabel, line, QStringLiteral("calling function %1(%2)").arg(callee, arguments));
    using Result = decltype(std::forward<Callable>(callable)(std::forward<Args>(args)...));
    try {
        if constexpr (std::is_void_v<Result>) {
            std::forward<Callable>(callable)(std::forward<Args>(args)...);
            const int error = errno;
            logger.log(level, callerLabel, line,
                       QStringLiteral("returned from function %1(%2) -> %3").arg(callee, arguments, QStringLiteral("(void)")));
            errno = error;
        } else {
            Result result = std::forward<Callable>(callable)(std::forward<Args>(args)...);
            const int error = errno;
            logger.log(level, callerLabel, line,
                       QStringLiteral("returned from function %1(%2) -> %3")
                           .arg(callee, arguments, formatTracedArgument<std::decay_t<Result>>(result)));
            errno = error;
            return result;
        }
    } catch (const std::exception &exception) {
        const int error = errno;
        logger.log(level, callerLabel, line,
                   QStringLiteral("returned from function %1(%2) with std::exception(\"%3\")")
                       .arg(callee, arguments, QString::fromLatin1(exception.what())));
        errno = error;
        throw;
    } catch (...) {
        const int error = errno;
        logger.log(level, callerLabel, line,
                   QStringLiteral("returned from function %1(%2) with exception").arg(callee, arguments));
        errno = error;
        throw;
    }
}

// The call site's pattern: traced at debug level when the file's logger logs it, otherwise a
// plain call.
#define ZR_TRACED_CALL(logger, callerLabel, function, ...)                                               \
    ((logger).canLog(ZrLogger::Debug)                                                                    \
         ? ZrCallTrace((logger), ZrLogger::Debug, (callerLabel), __LINE__, #function, function, ##__VA_ARGS__) \
         : function(__VA_ARGS__))
