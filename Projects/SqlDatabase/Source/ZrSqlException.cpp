/*
 * Holds an error text as a QString and converts it to local 8-bit bytes only when what() first
 * asks for them. Changing the text drops those bytes, and a moved-from exception is left without
 * text. An empty text means no error, which is what raise() relies on.
 */
#include "ZrSqlException.h"

#include <utility>

ZrSqlException::ZrSqlException() = default;

ZrSqlException::ZrSqlException(const QString &message)
{
    setExceptionMessage(message);
}

ZrSqlException::ZrSqlException(const char *message)
{
    setExceptionMessage(message);
}

ZrSqlException::ZrSqlException(const ZrSqlException &other) = default;

ZrSqlException::ZrSqlException(ZrSqlException &&other) noexcept
    : std::exception(other)
    , m_message(std::move(other.m_message))
    , m_local8Bit(std::move(other.m_local8Bit))
{
    // Emptied explicitly, so hasMessage() is false on the source and its raise() does nothing.
    other.m_message = QString();
    other.m_local8Bit = QByteArray();
}

ZrSqlException &ZrSqlException::operator=(const ZrSqlException &other) = default;

ZrSqlException &ZrSqlException::operator=(ZrSqlException &&other) noexcept
{
    if (this != &other) {
        std::exception::operator=(other);
        m_message = std::move(other.m_message);
        m_local8Bit = std::move(other.m_local8Bit);
        other.m_message = QString();
        other.m_local8Bit = QByteArray();
    }
    return *this;
}

ZrSqlException::~ZrSqlException() = default;

bool ZrSqlException::setExceptionMessage(const QString &message)
{
    m_message = message;
    // A null array marks the conversion as outstanding; without this reset what() would go on
    // returning the previous text.
    m_local8Bit = QByteArray();
    return true;
}

bool ZrSqlException::setExceptionMessage(const char *message)
{
    return setExceptionMessage(QString::fromLocal8Bit(message, -1));
}

bool ZrSqlException::hasMessage() const
{
    return !m_message.isEmpty();
}

const QString &ZrSqlException::detailedMessage() const
{
    return m_message;
}

const char *ZrSqlException::what() const noexcept
{
    if (m_local8Bit.isNull()) {
        try {
            m_local8Bit = m_message.toLocal8Bit();
        } catch (...) {
            // An exception leaving a noexcept function would end the program, so a failed
            // conversion yields an empty string.
            return "";
        }
        // An empty message converts to a null array; keep it non-null so it is converted once.
        if (m_local8Bit.isNull())
            m_local8Bit = QByteArray("");
    }
    return m_local8Bit.constData();
}

void ZrSqlException::raise() const
{
    // The copy thrown leaves this object and its text unchanged.
    if (hasMessage())
        throw ZrSqlException(*this);
}
