/*
 * Converts the message to Latin-1 bytes, which what() then returns.
 */
#include "ZrSqlEntityIdGenerationException.h"

ZrSqlEntityIdGenerationException::ZrSqlEntityIdGenerationException(const QString &aMessage)
    : std::runtime_error(aMessage.toLatin1().toStdString())
{
}

ZrSqlEntityIdGenerationException::~ZrSqlEntityIdGenerationException() = default;
