/*
 * Declares an exception hierarchy in which each object records where and when it arose and owns a
 * copy of its cause. Public constructors take either a printf-style format or a finished QString.
 * Subclasses go through the protected constructors, which leave the message empty, and then fill
 * it with buildMessage. Each subclass overrides clone(), through which causes are copied without
 * losing their type.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>

#include <cstdarg>
#include <cstdint>
#include <exception>
#include <string>

// Lets the compiler check arguments against the format. In member functions the hidden this counts
// as argument 1, so a format in fourth place has index 5; static functions count from 1. A
// firstArgument of 0 is for functions taking a va_list, where only the format string can be
// checked.
#define ZR_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))

// Root of the utilities' exceptions: where (file, line, function), when, what, and the
// exception that caused it. what() renders the whole chain of causes.
class ZRUTILITIES_EXPORT ZrException : public std::exception
{
public:
    ZrException(const char *function, const char *file, int line, const char *format, ...)
        ZR_PRINTF_FORMAT(5, 6);
    ZrException(const char *function, const char *file, int line, const std::exception &cause,
                const char *format, ...) ZR_PRINTF_FORMAT(6, 7);
    // Without a function name, getFunction() returns an empty string.
    ZrException(const char *file, int line, const char *format, ...) ZR_PRINTF_FORMAT(4, 5);
    ZrException(const char *file, int line, const std::exception &cause, const char *format, ...)
        ZR_PRINTF_FORMAT(5, 6);
    ZrException(const char *function, const char *file, int line, const QString &message);
    ZrException(const char *function, const char *file, int line, const std::exception &cause,
                const QString &message);
    ZrException(const char *file, int line, const QString &message);
    ZrException(const char *file, int line, const std::exception &cause, const QString &message);
    ZrException(const ZrException &other);
    ZrException &operator=(const ZrException &other);
    ~ZrException() override;

    const char *what() const noexcept override;

    const std::string &getFile() const { return m_file; }
    int getLine() const { return m_line; }
    const std::string &getFunction() const { return m_function; }
    const std::string &getMessage() const { return m_message; }
    // Null when there is no cause. The object stays owned by this exception and must not be
    // deleted by the caller.
    const ZrException *getParent() const { return m_parent; }
    // Seconds since the epoch, taken when the exception was first constructed and kept by copies.
    int64_t getTime() const { return m_time; }

protected:
    ZrException(const char *function, const char *file, int line);
    ZrException(const char *function, const char *file, int line, const std::exception &cause);
    ZrException(const char *file, int line);
    ZrException(const char *file, int line, const std::exception &cause);

    // The caller owns the result, which may be null when memory is short.
    virtual ZrException *clone() const;

    void setMessage(std::string &&message) { m_message = std::move(message); }
    void setMessage(const std::string &message) { m_message = message; }
    void buildMessage(const char *format, va_list arguments) ZR_PRINTF_FORMAT(2, 0);
    static std::string format(const char *format, ...) ZR_PRINTF_FORMAT(1, 2);
    static std::string format(const char *format, va_list arguments) ZR_PRINTF_FORMAT(1, 0);

private:
    void setCause(const std::exception &cause);

    // Owned; each copy of the exception holds its own clone.
    ZrException *m_parent = nullptr;
    std::string m_file;
    int m_line = 0;
    std::string m_function;
    std::string m_message;
    // Filled by what(), which is const, hence mutable. Empty means not rendered yet.
    mutable std::string m_what;
    int64_t m_time = 0;
};

// Subclasses only name the kind of failure.
#define ZR_DECLARE_EXCEPTION_CONSTRUCTORS(Name)                                                \
public:                                                                                        \
    Name(const char *file, int line, const char *format, ...) ZR_PRINTF_FORMAT(4, 5);          \
    Name(const char *file, int line, const std::exception &cause, const char *format, ...)     \
        ZR_PRINTF_FORMAT(5, 6);                                                                \
    Name(const Name &) = default;                                                              \
    Name &operator=(const Name &) = default;                                                   \
                                                                                               \
protected:                                                                                     \
    Name *clone() const override;

class ZRUTILITIES_EXPORT ZrIOException : public ZrException
{
    // The macro ends in a protected section, so the two constructors that follow are open to
    // subclasses only.
    ZR_DECLARE_EXCEPTION_CONSTRUCTORS(ZrIOException)
    ZrIOException(const char *file, int line);
    ZrIOException(const char *file, int line, const std::exception &cause);
};

class ZRUTILITIES_EXPORT ZrBufferOverflowException : public ZrIOException
{
    ZR_DECLARE_EXCEPTION_CONSTRUCTORS(ZrBufferOverflowException)
};

// A handler for ZrIOException catches this one too.
class ZRUTILITIES_EXPORT ZrBufferUnderflowException : public ZrIOException
{
    ZR_DECLARE_EXCEPTION_CONSTRUCTORS(ZrBufferUnderflowException)
};

class ZRUTILITIES_EXPORT ZrFileNotFoundException : public ZrIOException
{
    ZR_DECLARE_EXCEPTION_CONSTRUCTORS(ZrFileNotFoundException)
};

// Derives from the root directly, so a handler for ZrIOException does not catch it.
class ZRUTILITIES_EXPORT ZrIllegalArgumentException : public ZrException
{
    ZR_DECLARE_EXCEPTION_CONSTRUCTORS(ZrIllegalArgumentException)
};

class ZRUTILITIES_EXPORT ZrServiceException : public ZrException
{
    ZR_DECLARE_EXCEPTION_CONSTRUCTORS(ZrServiceException)
};

#undef ZR_DECLARE_EXCEPTION_CONSTRUCTORS
