/*
 * Stores the Qt message as local 8-bit text, returned by what().
 */
#include "ZrSqlExecutionException.h"

ZrSqlExecutionException::ZrSqlExecutionException(const QString &message)
    : std::runtime_error(message.toLocal8Bit().toStdString())
{
}

ZrSqlExecutionException::~ZrSqlExecutionException() = default;
