/*
 * Constructs the exception with an empty message, so the type is all that it conveys.
 */
#include "ZrSqlEntityMultipleRowsInSingletonSelectException.h"

ZrSqlEntityMultipleRowsInSingletonSelectException::ZrSqlEntityMultipleRowsInSingletonSelectException()
    : std::runtime_error(std::string())
{
}

ZrSqlEntityMultipleRowsInSingletonSelectException::~ZrSqlEntityMultipleRowsInSingletonSelectException() = default;
