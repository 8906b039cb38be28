#pragma once

#include "ZrCoreExport.h"
#include "ZrIIniFile.h"
#include "ZrSmartPtr.h"

#include <cstdio>

// Reads values by simple line rules through the C library's file functions: ";" starts a
// comment, a header must start its line, and only printable ASCII and a few Western letters
// and quotation marks of Windows-1252 survive in a line.
class ZRCORE_EXPORT ZrIniFile : public ZrRefCountedInterface<ZrIIniFile>
{
public:
    ZrIniFile();
    ~ZrIniFile() override;
    ZrIniFile(const ZrIniFile &) = delete;
    ZrIniFile &operator=(const ZrIniFile &) = delete;

    int queryX(const ZrID &id, void **result) override;

    int open(const char *fileName) override;
    int close() override;
    int getValue(const char *section, const char *key, char *buffer, size_t size) override;

private:
    FILE *m_file = nullptr;
};

// A new reader holding one reference.
ZRCORE_EXPORT ZrSmartPtr<ZrIIniFile> ZrIniFileCreate();
