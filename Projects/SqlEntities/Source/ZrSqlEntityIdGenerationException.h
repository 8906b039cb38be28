/*
 * Reports a failed id draw as a std::runtime_error, a failure met while running.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

#include <stdexcept>

// A new id could not be drawn from a sequence.
class ZRSQLENTITIES_EXPORT ZrSqlEntityIdGenerationException : public std::runtime_error
{
public:
    // Handlers for std::logic_error, which catch the invalid parameter and invalid structure
    // exceptions, do not catch this one, so it needs a handler of its own or one for
    // std::exception.
    explicit ZrSqlEntityIdGenerationException(const QString &aMessage);
    ZrSqlEntityIdGenerationException(const ZrSqlEntityIdGenerationException &) = default;
    ZrSqlEntityIdGenerationException(ZrSqlEntityIdGenerationException &&) = default;
    ZrSqlEntityIdGenerationException &operator=(const ZrSqlEntityIdGenerationException &) = default;
    ZrSqlEntityIdGenerationException &operator=(ZrSqlEntityIdGenerationException &&) = default;
    ~ZrSqlEntityIdGenerationException() override;
};
