/*
 * Signals a bad argument from the caller, as opposed to a failure while running.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

#include <stdexcept>

// A field id, sort id or field list that the structure does not allow.
class ZRSQLENTITIES_EXPORT ZrSqlEntityInvalidParameterException : public std::invalid_argument
{
public:
    // std::invalid_argument derives from std::logic_error, so a handler for the latter also
    // catches this type and must come after a handler meant for this one alone.
    explicit ZrSqlEntityInvalidParameterException(const QString &aMessage);
    ZrSqlEntityInvalidParameterException(const ZrSqlEntityInvalidParameterException &) = default;
    ZrSqlEntityInvalidParameterException(ZrSqlEntityInvalidParameterException &&) = default;
    ZrSqlEntityInvalidParameterException &operator=(const ZrSqlEntityInvalidParameterException &) = default;
    ZrSqlEntityInvalidParameterException &operator=(ZrSqlEntityInvalidParameterException &&) = default;
    ~ZrSqlEntityInvalidParameterException() override;
};
