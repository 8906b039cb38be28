/*
 * Signals that a select meant to give one row gave more, as a std::runtime_error because it
 * depends on the stored data.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

#include <stdexcept>

// A single-row select found a second row.
class ZRSQLENTITIES_EXPORT ZrSqlEntityMultipleRowsInSingletonSelectException : public std::runtime_error
{
public:
    // Takes no message and what() is empty, so catch it by type if the cause is to be reported.
    ZrSqlEntityMultipleRowsInSingletonSelectException();
    ZrSqlEntityMultipleRowsInSingletonSelectException(const ZrSqlEntityMultipleRowsInSingletonSelectException &) = default;
    ZrSqlEntityMultipleRowsInSingletonSelectException(ZrSqlEntityMultipleRowsInSingletonSelectException &&) = default;
    ZrSqlEntityMultipleRowsInSingletonSelectException &operator=(const ZrSqlEntityMultipleRowsInSingletonSelectException &) = default;
    ZrSqlEntityMultipleRowsInSingletonSelectException &operator=(ZrSqlEntityMultipleRowsInSingletonSelectException &&) = default;
    ~ZrSqlEntityMultipleRowsInSingletonSelectException() override;
};
