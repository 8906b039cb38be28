/*
 * Builds the texts of the layer's exceptions once, at construction, and hands them out as pointers
 * into the exception's own strings, which end with it; the interfaces' destructors are defined
 * here too.
 */
#include "Ibpp.h"

namespace IBPP {

// An empty context also drops the separator; otherwise the text reads like "Date::SetDate: Invalid
// date".
Exception::Exception(const std::string &context, const std::string &message)
    : m_context(context)
    , m_message(message)
    , m_what(context.empty() ? message : context + ": " + message)
{
}

Exception::~Exception() = default;

const char *Exception::Origin() const noexcept
{
    return m_context.c_str();
}

const char *Exception::ErrorMessage() const noexcept
{
    return m_message.c_str();
}

const char *Exception::what() const noexcept
{
    return m_what.c_str();
}

LogicException::~LogicException() = default;

SQLException::SQLException(const std::string &context, const std::string &message, int sqlCode, int engineCode,
                           const std::string &engineMessage)
    : Exception(context, message)
    , m_sqlCode(sqlCode)
    , m_engineCode(engineCode)
    , m_engineMessage(engineMessage)
{
    // The base constructor has already put context and message into m_what. Only what() gains the
    // codes and the engine's text; ErrorMessage() keeps the plain message.
    m_what += "\nSQLCODE: " + std::to_string(sqlCode) + ", GDSCODE: " + std::to_string(engineCode);
    if (!engineMessage.empty())
        m_what += "\n" + engineMessage;
}

SQLException::~SQLException() = default;

int SQLException::SqlCode() const noexcept
{
    return m_sqlCode;
}

int SQLException::EngineCode() const noexcept
{
    return m_engineCode;
}

const char *SQLException::EngineMessage() const noexcept
{
    return m_engineMessage.c_str();
}

IDatabase::~IDatabase() = default;
ITransaction::~ITransaction() = default;
IRow::~IRow() = default;
IStatement::~IStatement() = default;
IBlob::~IBlob() = default;
EventInterface::~EventInterface() = default;
IEvents::~IEvents() = default;
IService::~IService() = default;

} // namespace IBPP
