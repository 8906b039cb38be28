// libFuzzer target: the directory block at the end of Setup.dat.
#include "ZrSetupDataDirectory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto fileSize = qint64(size);
    ZrSetupDataDirectory directory;
    // The callback serves the input as a file whose reads succeed, so a false result is the
    // parser's own refusal and a normal outcome.
    const bool ok = ReadSetupDataDirectory(
        fileSize,
        [&](qint64 position, char *buffer, qint64 length) {
            if (position < 0 || length < 0 || position + length > fileSize)
                std::abort(); // the parser must never ask beyond the file
            std::memcpy(buffer, data + position, size_t(length));
            return true;
        },
        directory);
    if (!ok)
        return 0;
    if (directory.descriptors.empty() || directory.position < 0 || directory.position > fileSize)
        std::abort();
    for (const ZrArchiveDescriptor &descriptor : directory.descriptors) {
        // Offsets count from the directory block and must lead back before it: with the block at
        // 1000, offset -1000 gives start 0 and passes, while offset 0 gives 1000 and aborts. The
        // name must also end with a zero inside its array.
        const qint64 start = directory.position + descriptor.offset;
        if (start < 0 || start >= directory.position || !std::memchr(descriptor.name, 0, sizeof descriptor.name))
            std::abort();
    }
    return 0;
}
