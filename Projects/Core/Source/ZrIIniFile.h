#pragma once

#include "ZrCoreExport.h"
#include "ZrInterface.h"

#include <cstddef>

// Reads single values of an INI file on disk, in 8-bit text.
class ZRCORE_EXPORT ZrIIniFile : public ZrInterface
{
public:
    // {00000000-0000-0000-ABCD-000000000001}
    static constexpr ZrID Id = {0, 0, 0, {0xAB, 0xCD, 0, 0, 0, 0, 0, 1}};

    ~ZrIIniFile() override;

    // 1 when the file is open, else 0 with no file open.
    virtual int open(const char *fileName) = 0;
    // The C library's result of closing; 0 when nothing was open.
    virtual int close() = 0;
    // 1 when the key was found and its value with the terminating NUL copied into the buffer
    // of size bytes, else 0 with the buffer unchanged.
    virtual int getValue(const char *section, const char *key, char *buffer, size_t size) = 0;
};
