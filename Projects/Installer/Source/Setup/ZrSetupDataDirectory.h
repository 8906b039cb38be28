#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QtGlobal>

#include <functional>
#include <vector>

// One entry of the directory at the end of Setup.dat (44 bytes in the file, little-endian).
struct ZrArchiveDescriptor
{
    qint32 offset = 0; // from the start of the directory block; always negative
    qint32 reserved = 0;
    quint32 size = 0; // of the uncompressed tar stream
    char name[32] = {}; // NUL-terminated
};

constexpr int ZrArchiveDescriptorSize = 44;

struct ZrSetupDataDirectory
{
    qint64 position = 0; // file position of the directory block
    std::vector<ZrArchiveDescriptor> descriptors;
};

// Reads exactly length bytes at position; false when it cannot.
using ZrSetupDataReadAt = std::function<bool(qint64 position, char *buffer, qint64 length)>;

// Reads the directory of a setup data file of fileSize bytes. False unless the trailer length N
// fits the file and its count (8 + 44 × count ≤ N ≤ fileSize, count ≥ 1) and every descriptor
// has a NUL-terminated name and a negative offset whose start lies in the file before the
// directory block. Nothing is read or allocated beyond the file.
CORVELLAINSTALLERLIB_EXPORT bool ReadSetupDataDirectory(qint64 fileSize, const ZrSetupDataReadAt &readAt,
                                                        ZrSetupDataDirectory &directory);
