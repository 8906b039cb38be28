/*
 * Reads raw bytes and typed values from a file through C stdio. Constructing only stores the path;
 * open() must succeed before reading, seeking or asking for the position, which otherwise throw.
 * The typed reads go through readT, which fetches the bytes with read() and then adjusts their
 * order. Failures are reported as exceptions, and a read that comes up short is one of them.
 */
#include "ZrFileInputStream.h"

#include "ZrException.h"
#include "ZrFileStream_p.h"
#include "ZrStringUtilities.h"

#include <sys/types.h>

#include <cstdint>
#include <limits>

ZrFileInputStream::ZrFileInputStream(const std::wstring &path, ZrByteOrder byteOrder)
    : ZrInputStream(byteOrder)
    , m_path(path)
{
}

ZrFileInputStream::ZrFileInputStream(const QString &path, ZrByteOrder byteOrder)
    : ZrFileInputStream(path.toStdWString(), byteOrder)
{
}

ZrFileInputStream::~ZrFileInputStream()
{
    close();
}

// After close() the stream can be opened again with the same path. Whatever the reason for getting
// no file, ZrFileNotFoundException is thrown.
void ZrFileInputStream::open()
{
    if (m_open)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::open(void) Stream already open");
    m_file = zrOpenStreamFile(m_path, "rb");
    if (!m_file)
        throw ZrFileNotFoundException(__FILE__, __LINE__, "ZrFileInputStream::open(void) File not found: \"%s\"",
                                      ZrStringUtilities::ConvertWideCharToMultiByte(m_path).c_str());
    // Set only once there is a file, so a failed open leaves the stream closed and close() has
    // nothing to release.
    m_open = true;
}

void ZrFileInputStream::close()
{
    if (!m_open)
        return;
    std::fclose(m_file);
    m_file = nullptr;
    m_open = false;
}

// True only after a read has tried to go past the end. Having read exactly the last byte, it is
// still false, while remaining() already gives 0.
bool ZrFileInputStream::isEof() const
{
    if (!m_open)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::isEof(void) Stream not open");
    return std::feof(m_file) != 0;
}

void ZrFileInputStream::read(void *destination, size_t size)
{
    // fread returns 0 for a size of 0, which would look like a failed read below. This comes
    // before the open check, so an empty read succeeds on a closed stream too.
    if (size == 0)
        return;
    if (!m_open)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::read(void*, size_t) Stream not open");
    // Asks for one element of the full size, so the result is 1 or 0, never a byte count: 4 bytes
    // wanted with 2 left is reported as 0/4. The destination must not be used then.
    const size_t elements = std::fread(destination, size, 1, m_file);
    if (elements != 1)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::read(void*, size_t) Incomplete read (%zu/%zu)",
                            elements, size);
}

// Measures by moving to the end and back: at position 40 of 100 bytes it gives 60. The successful
// seeks also clear the end-of-file mark, so isEof() is false afterwards.
uint64_t ZrFileInputStream::remaining() const
{
    if (!m_open)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::remaining(void) Stream not open");
    const uint64_t original = tell();
    const int toEnd = fseeko(m_file, 0, SEEK_END);
    if (toEnd != 0)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::remaining(void) Incomplete seek to end (%d)", toEnd);
    const uint64_t end = tell();
    const int back = fseeko(m_file, static_cast<off_t>(original), SEEK_SET);
    if (back != 0)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrFileInputStream::remaining(void) Incomplete seek to original position (%d)", back);
    // A seek may go beyond the end; the unsigned difference would then wrap to a huge number.
    return original > end ? 0 : end - original;
}

void ZrFileInputStream::seek(int64_t offset, ZrOrigin origin)
{
    if (!m_open)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::seek(int64_t, ZrOrigin) Stream not open");
    // The origin is passed on as it is, so the ZrOrigin values must equal SEEK_SET, SEEK_CUR and
    // SEEK_END.
    if (fseeko(m_file, static_cast<off_t>(offset), origin) != 0)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrFileInputStream::seek(int64_t, ZrOrigin) Seek failed, Offset: %lld, Origin: %d",
                            static_cast<long long>(offset), static_cast<int>(origin));
}

// Skipping past the end of a regular file succeeds; only the next read fails.
void ZrFileInputStream::skip(uint64_t count)
{
    if (!m_open)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::skip(uint64_t) Stream not open");
    // A count beyond the signed offset range would turn into a step backwards.
    const int result = count > static_cast<uint64_t>(std::numeric_limits<off_t>::max())
        ? -1
        : fseeko(m_file, static_cast<off_t>(count), SEEK_CUR);
    if (result != 0)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::skip(uint64_t) Incomplete skip (%d:%llu)", result,
                            static_cast<unsigned long long>(count));
}

uint64_t ZrFileInputStream::tell() const
{
    if (!m_open)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::tell() Stream not open");
    const off_t position = ftello(m_file);
    // Tested while still signed, as -1 converted to uint64_t would pass for an enormous position.
    if (position == -1)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileInputStream::tell() Tell failed");
    return static_cast<uint64_t>(position);
}

// The value starts uninitialised, but read() either fills it completely or throws, so no partial
// value is returned.
template <typename T>
T ZrFileInputStream::readT()
{
    T value;
    read(&value, sizeof(T));
    getSwapByteOrder().swapByteOrder(value);
    return value;
}

char ZrFileInputStream::readChar() { return readT<char>(); }
// Takes the same path as the numbers, byte order step included.
char16_t ZrFileInputStream::readWChar() { return readT<char16_t>(); }
uint8_t ZrFileInputStream::readUInt8() { return readT<uint8_t>(); }
int8_t ZrFileInputStream::readInt8() { return readT<int8_t>(); }
uint16_t ZrFileInputStream::readUInt16() { return readT<uint16_t>(); }
int16_t ZrFileInputStream::readInt16() { return readT<int16_t>(); }
uint32_t ZrFileInputStream::readUInt32() { return readT<uint32_t>(); }
int32_t ZrFileInputStream::readInt32() { return readT<int32_t>(); }
uint64_t ZrFileInputStream::readUInt64() { return readT<uint64_t>(); }
int64_t ZrFileInputStream::readInt64() { return readT<int64_t>(); }
float ZrFileInputStream::readFloat() { return readT<float>(); }
double ZrFileInputStream::readDouble() { return readT<double>(); }
