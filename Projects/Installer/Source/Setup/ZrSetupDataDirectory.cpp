/*
 * Finds the archive directory by working back from the end of the file: the last four bytes give
 * the trailer length, which leads to the start of the block, where a count and the descriptors
 * follow.
 */
#include "ZrSetupDataDirectory.h"

#include <QtEndian>

#include <cstring>

bool ReadSetupDataDirectory(qint64 fileSize, const ZrSetupDataReadAt &readAt, ZrSetupDataDirectory &directory)
{
    directory = ZrSetupDataDirectory();
    if (fileSize < 4)
        return false;
    uchar word[4];
    if (!readAt(fileSize - 4, reinterpret_cast<char *>(word), 4))
        return false;
    const qint64 trailerLength = qFromLittleEndian<qint32>(word);
    if (trailerLength < 8 + ZrArchiveDescriptorSize || trailerLength > fileSize)
        return false;
    const qint64 position = fileSize - trailerLength;
    if (!readAt(position, reinterpret_cast<char *>(word), 4))
        return false;
    const qint64 count = qFromLittleEndian<qint32>(word);
    // The count is held in 64 bits, so the product cannot overflow. Two descriptors need 8 + 88 =
    // 96 bytes; checking this first bounds the allocation below by the file size.
    if (count < 1 || 8 + ZrArchiveDescriptorSize * count > trailerLength)
        return false;

    std::vector<uchar> bytes(static_cast<size_t>(count) * ZrArchiveDescriptorSize);
    if (!readAt(position + 4, reinterpret_cast<char *>(bytes.data()), qint64(bytes.size())))
        return false;
    std::vector<ZrArchiveDescriptor> descriptors(static_cast<size_t>(count));
    for (size_t i = 0; i < descriptors.size(); ++i) {
        const uchar *raw = bytes.data() + i * ZrArchiveDescriptorSize;
        ZrArchiveDescriptor &descriptor = descriptors[i];
        descriptor.offset = qFromLittleEndian<qint32>(raw);
        descriptor.reserved = qFromLittleEndian<qint32>(raw + 4);
        descriptor.size = qFromLittleEndian<quint32>(raw + 8);
        std::memcpy(descriptor.name, raw + 12, sizeof descriptor.name);
        if (descriptor.offset >= 0 || position + descriptor.offset < 0)
            return false;
        if (!std::memchr(descriptor.name, '\0', sizeof descriptor.name))
            return false;
    }
    // Filled only after all descriptors have passed, so a failed call leaves the caller an empty
    // directory.
    directory.position = position;
    directory.descriptors = std::move(descriptors);
    return true;
}
