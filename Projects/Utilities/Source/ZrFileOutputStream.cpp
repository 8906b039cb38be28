/*
 * Writes a file through one C stream handle, `m_file`, which is also the whole open state: null
 * means closed. `open()` has to come before any write, seek, skip, tell or end test, since each of
 * these throws `ZrIOException` on a null handle. The typed writers all go through `writeT()` into
 * `write()`, which hands the bytes to `fwrite`. Because that call buffers, an error of the disk
 * may surface only in a later call, at the latest in `close()`.
 */
#include "ZrFileOutputStream.h"

#include "ZrException.h"
#include "ZrFileStream_p.h"
#include "ZrStringUtilities.h"

#include <sys/types.h>

#include <limits>

// The path is only stored here and is first tried in `open()`. The byte order goes to the base
// class; `writeT()` does not consult it.
ZrFileOutputStream::ZrFileOutputStream(const std::wstring &path, ZrByteOrder byteOrder)
    : ZrOutputStream(byteOrder)
    , m_path(path)
{
}

ZrFileOutputStream::ZrFileOutputStream(const QString &path, ZrByteOrder byteOrder)
    : ZrFileOutputStream(path.toStdWString(), byteOrder)
{
}

ZrFileOutputStream::~ZrFileOutputStream()
{
    // `fclose` must not be given null, which is what a stream never opened or already closed
    // holds. The result is dropped because a destructor must not throw.
    if (m_file)
        std::fclose(m_file);
}

void ZrFileOutputStream::open()
{
    // A second open would overwrite the handle and leak it, and mode "wb" would empty the file
    // already being written.
    if (m_file)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileOutputStream::open(void) Stream already open");
    // A failed open leaves the handle null, so `open()` may be tried again. Opening again after
    // `close()` truncates what was written before.
    m_file = zrOpenStreamFile(m_path, "wb");
    if (!m_file)
        throw ZrFileNotFoundException(__FILE__, __LINE__, "ZrFileOutputStream::open(void) File not found: \"%s\"",
                                      ZrStringUtilities::ConvertWideCharToMultiByte(m_path).c_str());
}

void ZrFileOutputStream::close()
{
    // Closing a closed stream does nothing, so `close()` may be called repeatedly.
    if (!m_file)
        return;
    // The buffered rest is written now; losing it must not pass as success.
    const int result = std::fclose(m_file);
    // `fclose` invalidates the handle even when it fails. Clearing it before the throw keeps the
    // destructor from closing it a second time.
    m_file = nullptr;
    if (result != 0)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileOutputStream::close(void) Close failed");
}

bool ZrFileOutputStream::isEof() const
{
    if (!m_file)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileOutputStream::isEof(void) Stream not open");
    // `feof` reports a flag that reads set, not the position. Writing at the end simply extends
    // the file.
    return std::feof(m_file) != 0;
}

void ZrFileOutputStream::write(const void *source, size_t size)
{
    if (!m_file)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileOutputStream::write(void*, size_t) Stream not open");
    // Tested before the null check, so a null source with size 0 is accepted.
    if (size == 0)
        return;
    if (!source)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrFileOutputStream::write(void*, size_t) Illegal parameter: source is null");
    // With an item size of 1 the result counts bytes, so the message can tell how many were taken.
    // Those bytes are not rolled back.
    const size_t written = std::fwrite(source, 1, size, m_file);
    if (written < size)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileOutputStream::write(void*, size_t) Incomplete write (%zu/%zu)",
                            written, size);
}

void ZrFileOutputStream::seek(int64_t offset, ZrOrigin origin)
{
    if (!m_file)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileOutputStream::seek(int64_t, ZrOrigin) Stream not open");
    // The origin is passed on as the C `whence` argument, so the values of `ZrOrigin` have to
    // equal `SEEK_SET`, `SEEK_CUR` and `SEEK_END`.
    if (fseeko(m_file, static_cast<off_t>(offset), origin) != 0)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrFileOutputStream::seek(int64_t, ZrOrigin) Seek failed, Offset: %lld, Origin: %d",
                            static_cast<long long>(offset), static_cast<int>(origin));
}

void ZrFileOutputStream::skip(uint64_t count)
{
    if (!m_file)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileOutputStream::skip(uint64_t) Stream not open");
    // A count beyond the signed offset range would turn into a step backwards.
    if (count > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrFileOutputStream::seek(int64_t, ZrOrigin) Seek failed, Offset: %llu, Origin: %d",
                            static_cast<unsigned long long>(count), static_cast<int>(Current));
    // Only the position moves: `skip(4)` at 10 leads to 14 and writes nothing. The file grows only
    // if something is written there later, and the gap then reads as zeros.
    seek(static_cast<int64_t>(count), Current);
}

uint64_t ZrFileOutputStream::tell() const
{
    if (!m_file)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileOutputStream::tell() Stream not open");
    const off_t position = ftello(m_file);
    // Checked while still signed: converted to `uint64_t`, -1 would look like a huge valid
    // position.
    if (position == -1)
        throw ZrIOException(__FILE__, __LINE__, "ZrFileOutputStream::tell() Tell failed");
    return static_cast<uint64_t>(position);
}

template <typename T>
ZrFileOutputStream &ZrFileOutputStream::writeT(T value, const char *operation)
{
    // Native order for every type: files written so have always been read that way.
    try {
        // `sizeof(T)` sets the width in the file, so the parameter type of each typed writer is
        // part of the file format.
        write(&value, sizeof(T));
    } catch (const ZrIOException &e) {
        // The first exception is passed along as the cause, and `operation` names the typed writer
        // that failed.
        throw ZrIOException(__FILE__, __LINE__, e, "ZrFileOutputStream::%s Write failed", operation);
    }
    return *this;
}

ZrFileOutputStream &ZrFileOutputStream::writeChar(char value) { return writeT(value, "writeChar(char)"); }
// Writes one two-byte UTF-16 unit; a character outside the basic plane takes two calls.
ZrFileOutputStream &ZrFileOutputStream::writeWChar(char16_t value) { return writeT(value, "writeWChar(wchar_t)"); }
ZrFileOutputStream &ZrFileOutputStream::writeUInt8(uint8_t value) { return writeT(value, "writeUInt8(uint8_t)"); }
ZrFileOutputStream &ZrFileOutputStream::writeInt8(int8_t value) { return writeT(value, "writeInt8(int8_t)"); }
ZrFileOutputStream &ZrFileOutputStream::writeUInt16(uint16_t value) { return writeT(value, "writeUInt16(uint16_t)"); }
ZrFileOutputStream &ZrFileOutputStream::writeInt16(int16_t value) { return writeT(value, "writeInt16(int16_t)"); }
ZrFileOutputStream &ZrFileOutputStream::writeUInt32(uint32_t value) { return writeT(value, "writeUInt32(uint32_t)"); }
ZrFileOutputStream &ZrFileOutputStream::writeInt32(int32_t value) { return writeT(value, "writeInt32(int32_t)"); }
ZrFileOutputStream &ZrFileOutputStream::writeUInt64(uint64_t value) { return writeT(value, "writeUInt64(uint64_t)"); }
ZrFileOutputStream &ZrFileOutputStream::writeInt64(int64_t value) { return writeT(value, "writeInt64(int64_t)"); }
ZrFileOutputStream &ZrFileOutputStream::writeFloat(float value) { return writeT(value, "writeFloat(float)"); }
ZrFileOutputStream &ZrFileOutputStream::writeDouble(double value) { return writeT(value, "writeDouble(double)"); }
