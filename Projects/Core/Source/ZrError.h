#pragma once

#include "ZrCoreExport.h"

#include <cstdarg>
#include <string>

class ZrString;

// An error with an 8-bit description, thrown by value and caught by reference.
class ZRCORE_EXPORT ZrError
{
public:
    // Context and description empty.
    explicit ZrError(int code);
    explicit ZrError(const std::string &description);
    explicit ZrError(const char *description);
    // The description is the text in Latin-1.
    explicit ZrError(const ZrString &text);
    // Description "ZrError\n", then "Context: ..." and "Message: ..." lines and an empty line;
    // the message is cut at 1023 characters.
    ZrError(const std::string &context, const char *format, ...) __attribute__((format(printf, 3, 4)));
    ZrError(const ZrError &other);
    ZrError &operator=(const ZrError &other);
    virtual ~ZrError();

    virtual const char *description() const;

protected:
    void raise(const std::string &context, const char *format, va_list arguments)
        __attribute__((format(printf, 3, 0)));
    void buildErrorMessage(const char *message);

private:
    int m_code;
    std::string m_context;
    std::string m_description;
};
