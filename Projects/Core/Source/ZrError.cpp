/*
 * Builds an error text that description() hands out. The plain constructors store the text as
 * given, while the formatting one runs raise(), which expands the arguments and lets
 * buildErrorMessage() append the lines to m_description.
 */
#include "ZrError.h"

#include "ZrString.h"

#include <cstdio>

ZrError::ZrError(int code)
    : m_code(code)
{
}

ZrError::ZrError(const std::string &description)
    : m_code(1)
    , m_description(description)
{
}

// Null becomes an empty text, because a std::string must not be built from a null pointer.
ZrError::ZrError(const char *description)
    : ZrError(std::string(description ? description : ""))
{
}

ZrError::ZrError(const ZrString &text)
    : ZrError(text.toLatin1().toStdString())
{
}

ZrError::ZrError(const std::string &context, const char *format, ...)
    : m_code(1)
    , m_description("ZrError\n")
{
    va_list arguments;
    va_start(arguments, format);
    raise(context, format, arguments);
    va_end(arguments);
}

ZrError::ZrError(const ZrError &other) = default;
ZrError &ZrError::operator=(const ZrError &other) = default;
ZrError::~ZrError() = default;

const char *ZrError::description() const
{
    return m_description.c_str();
}

void ZrError::raise(const std::string &context, const char *format, va_list arguments)
{
    if (&context != &m_context)
        m_context = context;
    // Without a format the arguments stay unread and only the context line is added.
    if (!format) {
        buildErrorMessage(nullptr);
        return;
    }
    char message[1024];
    // A negative result means formatting failed; the emptied buffer then drops the "Message:"
    // line.
    if (std::vsnprintf(message, sizeof(message), format, arguments) < 0)
        message[0] = '\0';
    message[sizeof(message) - 1] = '\0';
    buildErrorMessage(message);
}

void ZrError::buildErrorMessage(const char *message)
{
    if (!m_context.empty())
        m_description += "Context: " + m_context + '\n';
    if (message && *message)
        m_description += std::string("Message: ") + message + '\n';
    m_description += '\n';
}
