/*
 * Builds, copies and renders exceptions that carry their place, time, message and cause. All
 * constructors end up in the one taking function, file and line, which stamps the time; those with
 * a cause then store their own copy of it, and the message is filled in last. Copies are deep, so
 * each object owns its whole chain of causes. what() turns that chain into text on the first call
 * and keeps the result. The macro near the end generates the constructors and clone() of the
 * subclasses.
 */
#include "ZrException.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <typeinfo>

namespace {

int64_t now()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// The demangler allocates its result with malloc, hence the deleter free. If demangling fails, the
// mangled name is used instead.
std::string demangledClassName(const std::type_info &type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return std::string("class ") + (status == 0 && name ? name.get() : type.name());
}

} // namespace

// Null pointers become empty strings, because std::string must not be built from null. The
// constructors without a function name depend on this.
ZrException::ZrException(const char *function, const char *file, int line)
    : m_file(file ? file : "")
    , m_line(line)
    , m_function(function ? function : "")
    , m_time(now())
{
}

// Once the delegated constructor has finished, the object counts as constructed. If a later step
// throws, the destructor runs and frees the stored cause.
ZrException::ZrException(const char *function, const char *file, int line, const std::exception &cause)
    : ZrException(function, file, line)
{
    setCause(cause);
}

ZrException::ZrException(const char *file, int line)
    : ZrException(nullptr, file, line)
{
}

ZrException::ZrException(const char *file, int line, const std::exception &cause)
    : ZrException(nullptr, file, line, cause)
{
}

// A variadic constructor cannot pass its arguments on to another one, so each of them opens its
// own va_list and hands it to buildMessage.
ZrException::ZrException(const char *function, const char *file, int line, const char *format, ...)
    : ZrException(function, file, line)
{
    va_list arguments;
    va_start(arguments, format);
    buildMessage(format, arguments);
    va_end(arguments);
}

ZrException::ZrException(const char *function, const char *file, int line,
                         const std::exception &cause, const char *format, ...)
    : ZrException(function, file, line, cause)
{
    va_list arguments;
    va_start(arguments, format);
    buildMessage(format, arguments);
    va_end(arguments);
}

ZrException::ZrException(const char *file, int line, const char *format, ...)
    : ZrException(nullptr, file, line)
{
    va_list arguments;
    va_start(arguments, format);
    buildMessage(format, arguments);
    va_end(arguments);
}

ZrException::ZrException(const char *file, int line, const std::exception &cause, const char *format, ...)
    : ZrException(nullptr, file, line, cause)
{
    va_list arguments;
    va_start(arguments, format);
    buildMessage(format, arguments);
    va_end(arguments);
}

// The text is stored as it is, in UTF-8, and never used as a format, so a percent sign in it is
// harmless.
ZrException::ZrException(const char *function, const char *file, int line, const QString &message)
    : ZrException(function, file, line)
{
    m_message = message.toStdString();
}

ZrException::ZrException(const char *function, const char *file, int line,
                         const std::exception &cause, const QString &message)
    : ZrException(function, file, line, cause)
{
    m_message = message.toStdString();
}

ZrException::ZrException(const char *file, int line, const QString &message)
    : ZrException(nullptr, file, line, message)
{
}

ZrException::ZrException(const char *file, int line, const std::exception &cause, const QString &message)
    : ZrException(nullptr, file, line, cause, message)
{
}

// Clones the cause, since two objects sharing one pointer would both delete it. The time is that
// of the original, not of the copy. m_what is left empty, so the copy renders its own text when
// asked.
ZrException::ZrException(const ZrException &other)
    : std::exception(other)
    , m_parent(other.m_parent ? other.m_parent->clone() : nullptr)
    , m_file(other.m_file)
    , m_line(other.m_line)
    , m_function(other.m_function)
    , m_message(other.m_message)
    , m_time(other.m_time)
{
}

ZrException &ZrException::operator=(const ZrException &other)
{
    if (this == &other)
        return *this;
    // Cloned before the old cause is deleted, so that an exception thrown while cloning leaves
    // this object as it was.
    ZrException *parent = other.m_parent ? other.m_parent->clone() : nullptr;
    delete m_parent;
    m_parent = parent;
    m_file = other.m_file;
    m_line = other.m_line;
    m_function = other.m_function;
    m_message = other.m_message;
    m_time = other.m_time;
    // Without this, what() would go on returning the text rendered for the old contents.
    m_what.clear();
    return *this;
}

ZrException::~ZrException()
{
    delete m_parent;
}

// Stores a copy, because the caught exception may be gone before this one is. Called only while
// constructing, when m_parent is still null; it overwrites the pointer without deleting it. A
// ZrException is cloned with its dynamic type and its own causes, while of any other exception
// only the what() text is kept.
void ZrException::setCause(const std::exception &cause)
{
    if (const auto *exception = dynamic_cast<const ZrException *>(&cause)) {
        m_parent = exception->clone();
        return;
    }
    // Every foreign cause is named by the same static type, as the system has always shown it.
    m_parent = new (std::nothrow)
        ZrException(__FILE__, __LINE__, "%s: %s", "class std::exception const *", cause.what());
}

// Null when the object itself cannot be allocated; the copy then simply has no cause. Subclasses
// override it so that a stored cause keeps its own class.
ZrException *ZrException::clone() const
{
    return new (std::nothrow) ZrException(*this);
}

void ZrException::buildMessage(const char *format, va_list arguments)
{
    // Qualified because the parameter named format hides the function.
    m_message = ZrException::format(format, arguments);
}

std::string ZrException::format(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = ZrException::format(format, arguments);
    va_end(arguments);
    return result;
}

// Formats in two passes, the first only measuring. "Size: %zu" with 40 measures 8 characters, gets
// a 9-byte string for the terminating null and is cut back to 8. A null format, an empty result or
// a formatting error gives an empty string.
std::string ZrException::format(const char *format, va_list arguments)
{
    if (!format)
        return {};
    // Measuring uses up the list it is given, so it works on a copy and leaves the original for
    // the second pass.
    va_list counting;
    va_copy(counting, arguments);
    const int count = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (count <= 0)
        return {};
    std::string text(static_cast<size_t>(count) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<size_t>(count));
    return text;
}

// The returned pointer refers to m_what and stays valid until the object is assigned to or
// destroyed. Formatting can run out of memory, and an exception leaving a noexcept function would
// end the program, so a fixed text is returned in that case.
const char *ZrException::what() const noexcept
{
    if (!m_what.empty())
        return m_what.c_str();
    try {
        const std::time_t time = static_cast<std::time_t>(m_time);
        std::tm local {};
        localtime_r(&time, &local);
        // tm_mon counts from 0 and tm_year from 1900: 2 and 124 print as 03.2024.
        const std::string timeText = format("%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday,
                                            local.tm_mon + 1, local.tm_year + 1900, local.tm_hour,
                                            local.tm_min, local.tm_sec);
        // typeid of the object gives its dynamic type, so a subclass is shown under its own name.
        const std::string className = demangledClassName(typeid(*this));
        if (m_parent) {
            // The parent's what() appends its own causes in turn, so the recursion renders the
            // chain down to the first cause.
            m_what = format("%s [Time: %s, Source: \"%s\", Line: %d, Function: \"%s\", Message: \"%s\"] caused by\r\n...%s",
                            className.c_str(), timeText.c_str(), m_file.c_str(), m_line,
                            m_function.c_str(), m_message.c_str(), m_parent->what());
        } else {
            m_what = format("%s [Time: %s, Source: \"%s\", Line: %d, Function: \"%s\", Message: \"%s\"]",
                            className.c_str(), timeText.c_str(), m_file.c_str(), m_line,
                            m_function.c_str(), m_message.c_str());
        }
    } catch (...) {
        return "ZrException";
    }
    return m_what.c_str();
}

// Base must offer constructors taking file and line, with and without a cause. They leave the
// message empty, and the body here formats it.
#define ZR_DEFINE_EXCEPTION(Name, Base)                                                           \
    Name::Name(const char *file, int line, const char *format, ...)                               \
        : Base(file, line)                                                                        \
    {                                                                                             \
        va_list arguments;                                                                        \
        va_start(arguments, format);                                                              \
        buildMessage(format, arguments);                                                          \
        va_end(arguments);                                                                        \
    }                                                                                             \
    Name::Name(const char *file, int line, const std::exception &cause, const char *format, ...)  \
        : Base(file, line, cause)                                                                 \
    {                                                                                             \
        va_list arguments;                                                                        \
        va_start(arguments, format);                                                              \
        buildMessage(format, arguments);                                                          \
        va_end(arguments);                                                                        \
    }                                                                                             \
    Name *Name::clone() const { return new (std::nothrow) Name(*this); }

// Written by hand because the macro does not generate these two, and the exceptions derived from
// this class need them as their base constructors.
ZrIOException::ZrIOException(const char *file, int line)
    : ZrException(file, line)
{
}

ZrIOException::ZrIOException(const char *file, int line, const std::exception &cause)
    : ZrException(file, line, cause)
{
}

ZR_DEFINE_EXCEPTION(ZrIOException, ZrException)
ZR_DEFINE_EXCEPTION(ZrBufferOverflowException, ZrIOException)
ZR_DEFINE_EXCEPTION(ZrBufferUnderflowException, ZrIOException)
ZR_DEFINE_EXCEPTION(ZrFileNotFoundException, ZrIOException)
ZR_DEFINE_EXCEPTION(ZrIllegalArgumentException, ZrException)
ZR_DEFINE_EXCEPTION(ZrServiceException, ZrException)
