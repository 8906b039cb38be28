/*
 * Copies the cause's message, so the cause itself need not outlive this exception.
 */
#include "ZrSqlEntityDatabaseException.h"

ZrSqlEntityDatabaseException::ZrSqlEntityDatabaseException(const std::exception &aCause)
    : std::runtime_error(aCause.what())
{
}

ZrSqlEntityDatabaseException::~ZrSqlEntityDatabaseException() = default;
