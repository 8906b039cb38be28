#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include <QString>

#include <stdexcept>

// A statement that the server rejected; the text is the SQL layer's detailed message.
class ZRSQLDATABASESCRIPT_EXPORT ZrSqlExecutionException : public std::runtime_error
{
public:
    explicit ZrSqlExecutionException(const QString &message);
    ZrSqlExecutionException(const ZrSqlExecutionException &other) = default;
    ZrSqlExecutionException(ZrSqlExecutionException &&other) = default;
    ZrSqlExecutionException &operator=(const ZrSqlExecutionException &other) = default;
    ZrSqlExecutionException &operator=(ZrSqlExecutionException &&other) = default;
    ~ZrSqlExecutionException() override;
};
