#pragma once

#include "ZrSqlDatabaseExport.h"

#include <QByteArray>
#include <QString>

#include <exception>

// The exception of the SQL layer. It also carries a failure from a connection's worker thread
// back to the caller: the caller passes an empty one with a blocking request, the worker writes
// the error text into it, and the caller calls raise() afterwards.
class ZRSQLDATABASE_EXPORT ZrSqlException : public std::exception
{
public:
    ZrSqlException();
    explicit ZrSqlException(const QString &message);
    // The text is decoded from the local 8-bit encoding.
    explicit ZrSqlException(const char *message);
    ZrSqlException(const ZrSqlException &other);
    ZrSqlException(ZrSqlException &&other) noexcept;
    ZrSqlException &operator=(const ZrSqlException &other);
    ZrSqlException &operator=(ZrSqlException &&other) noexcept;
    ~ZrSqlException() override;

    // Replaces the text; always true.
    bool setExceptionMessage(const QString &message);
    bool setExceptionMessage(const char *message);

    bool hasMessage() const;
    const QString &detailedMessage() const;
    // The text in the local 8-bit encoding, valid while this object lives and its text is unchanged.
    const char *what() const noexcept override;

    // Throws a copy of this exception when it holds a text; otherwise does nothing.
    void raise() const;

private:
    QString m_message;
    mutable QByteArray m_local8Bit;
};
