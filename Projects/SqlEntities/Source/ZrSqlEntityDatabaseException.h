#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

#include <stdexcept>

// A failure of the database port while a select ran; carries the cause's text.
class ZRSQLENTITIES_EXPORT ZrSqlEntityDatabaseException : public std::runtime_error
{
public:
    explicit ZrSqlEntityDatabaseException(const std::exception &aCause);
    ZrSqlEntityDatabaseException(const ZrSqlEntityDatabaseException &) = default;
    ZrSqlEntityDatabaseException(ZrSqlEntityDatabaseException &&) = default;
    ZrSqlEntityDatabaseException &operator=(const ZrSqlEntityDatabaseException &) = default;
    ZrSqlEntityDatabaseException &operator=(ZrSqlEntityDatabaseException &&) = default;
    ~ZrSqlEntityDatabaseException() override;
};
