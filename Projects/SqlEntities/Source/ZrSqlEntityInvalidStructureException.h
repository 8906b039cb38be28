/*
 * Reports a structure that does not fit the request as a std::logic_error, a mistake in the
 * program's own description of its tables.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

#include <stdexcept>

// A structure that cannot serve the requested statement.
class ZRSQLENTITIES_EXPORT ZrSqlEntityInvalidStructureException : public std::logic_error
{
public:
    explicit ZrSqlEntityInvalidStructureException(const QString &aMessage);
    // Rewraps a lower-level exception, so that callers can handle this one type and still read the
    // original text through what().
    explicit ZrSqlEntityInvalidStructureException(const std::exception &aCause);
    ZrSqlEntityInvalidStructureException(const ZrSqlEntityInvalidStructureException &) = default;
    ZrSqlEntityInvalidStructureException(ZrSqlEntityInvalidStructureException &&) = default;
    ZrSqlEntityInvalidStructureException &operator=(const ZrSqlEntityInvalidStructureException &) = default;
    ZrSqlEntityInvalidStructureException &operator=(ZrSqlEntityInvalidStructureException &&) = default;
    ~ZrSqlEntityInvalidStructureException() override;
};
