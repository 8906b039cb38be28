/*
 * Hands the message to std::invalid_argument as Latin-1 bytes, to be read back through what().
 */
#include "ZrSqlEntityInvalidParameterException.h"

ZrSqlEntityInvalidParameterException::ZrSqlEntityInvalidParameterException(const QString &aMessage)
    : std::invalid_argument(aMessage.toLatin1().toStdString())
{
}

ZrSqlEntityInvalidParameterException::~ZrSqlEntityInvalidParameterException() = default;
