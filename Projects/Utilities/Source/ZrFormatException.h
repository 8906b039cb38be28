/*
 * Carries the kind of a format error and the file concerned to whoever catches it. `what()` is not
 * overridden, so a handler gets the details from the two getters.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>

#include <cstdint>
#include <exception>

enum ZrFormatExceptionType : int32_t { ZrFormatExceptionUnknown = 0, ZrFormatExceptionInvalidFormat = 1 };

// A malformed file: its kind and the file's name.
class ZRUTILITIES_EXPORT ZrFormatException : public std::exception
{
public:
    // Gives the unknown kind and an empty file name.
    ZrFormatException() = default;
    ZrFormatException(ZrFormatExceptionType type, const QString &fileName)
        : m_type(type)
        , m_fileName(fileName)
    {
    }

    const QString &fileName() const { return m_fileName; }
    ZrFormatExceptionType formatExceptionType() const { return m_type; }

private:
    ZrFormatExceptionType m_type = ZrFormatExceptionUnknown;
    QString m_fileName;
};
