/*
 * Turns the raw bytes of an archive into its tar stream. The first read calls detect, which peeks
 * at two bytes and settles whether later reads inflate or copy. Unread input lies in m_input
 * between m_inputBegin and m_inputEnd, and refill tops it up from the byte source. A damaged or
 * exhausted source shows as a short count, not as an error.
 */
#include "ZrArchiveStream.h"

#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {
constexpr qint64 InputSize = 64 * 1024;
}

// An end below begin is raised to begin, which makes the region empty instead of giving it a
// negative length.
ZrFileRegionSource::ZrFileRegionSource(int fd, qint64 begin, qint64 end)
    : m_fd(fd)
    , m_position(begin)
    , m_end(std::max(begin, end))
{
}

qint64 ZrFileRegionSource::readRaw(char *buffer, qint64 length)
{
    length = std::min(length, m_end - m_position);
    if (length <= 0)
        return 0;
    for (;;) {
        const ssize_t got = ::pread(m_fd, buffer, size_t(length), off_t(m_position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got > 0)
            m_position += got;
        return got;
    }
}

ZrMemorySource::ZrMemorySource(const char *data, qint64 size)
    : m_data(data)
    , m_size(size)
{
}

qint64 ZrMemorySource::readRaw(char *buffer, qint64 length)
{
    length = std::min(length, m_size - m_position);
    if (length <= 0)
        return 0;
    std::memcpy(buffer, m_data + m_position, size_t(length));
    m_position += length;
    return length;
}

struct ZrArchiveStream::Inflater
{
    z_stream stream {};
    // Set only once inflateInit2 has succeeded, so the destructor does not end a stream that never
    // started.
    bool ready = false;
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

ZrArchiveStream::ZrArchiveStream(ZrArchiveByteSource &source)
    : m_source(source)
    , m_input(size_t(InputSize))
{
}

ZrArchiveStream::~ZrArchiveStream() = default;

bool ZrArchiveStream::refill()
{
    if (m_sourceEnded)
        return false;
    // Unread bytes move to the front to make room behind them. Without this, one byte left at the
    // very end of the buffer could not be joined by the second one that the gzip check needs.
    if (m_inputBegin > 0) {
        std::memmove(m_input.data(), m_input.data() + m_inputBegin, size_t(m_inputEnd - m_inputBegin));
        m_inputEnd -= m_inputBegin;
        m_inputBegin = 0;
    }
    if (m_inputEnd == InputSize)
        return true;
    const qint64 got = m_source.readRaw(m_input.data() + m_inputEnd, InputSize - m_inputEnd);
    if (got <= 0) {
        m_sourceEnded = true;
        return false;
    }
    m_inputEnd += got;
    return true;
}

void ZrArchiveStream::detect()
{
    // One readRaw may deliver a single byte, so this repeats until two are there or the source
    // ends. An empty or one-byte archive counts as plain.
    while (m_inputEnd - m_inputBegin < 2 && refill()) {
    }
    const auto *bytes = reinterpret_cast<const uchar *>(m_input.data() + m_inputBegin);
    const bool gzip = m_inputEnd - m_inputBegin >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
    m_kind = gzip ? Kind::gzip : Kind::plain;
    if (gzip) {
        m_inflater = std::make_unique<Inflater>();
        // 15 selects the largest window, 32 KiB, and adding 16 makes zlib expect a gzip header and
        // trailer.
        if (inflateInit2(&m_inflater->stream, 15 + 16) != Z_OK) {
            m_kind = Kind::ended;
            return;
        }
        m_inflater->ready = true;
    }
}

qint64 ZrArchiveStream::read(char *buffer, qint64 length)
{
    if (m_kind == Kind::unknown)
        detect();
    if (m_kind == Kind::gzip)
        return readGzip(buffer, length);
    if (m_kind != Kind::plain)
        return 0;
    // detect has already taken bytes from the source, so these go out first; after them the source
    // writes straight into the caller's buffer.
    qint64 done = std::min(length, m_inputEnd - m_inputBegin);
    std::memcpy(buffer, m_input.data() + m_inputBegin, size_t(done));
    m_inputBegin += done;
    while (done < length && !m_sourceEnded) {
        const qint64 got = m_source.readRaw(buffer + done, length - done);
        if (got <= 0)
            m_sourceEnded = true;
        else
            done += got;
    }
    return done;
}

qint64 ZrArchiveStream::readGzip(char *buffer, qint64 length)
{
    z_stream &z = m_inflater->stream;
    qint64 done = 0;
    while (done < length && m_kind == Kind::gzip) {
        // Input that runs out inside a member ends the stream; what was inflated before still
        // counts.
        if (m_inputBegin == m_inputEnd && !refill()) {
            m_kind = Kind::ended;
            break;
        }
        z.next_in = reinterpret_cast<Bytef *>(m_input.data() + m_inputBegin);
        z.avail_in = uInt(m_inputEnd - m_inputBegin);
        z.next_out = reinterpret_cast<Bytef *>(buffer + done);
        z.avail_out = uInt(std::min<qint64>(length - done, UINT_MAX));
        const uInt before = z.avail_out;
        const int status = inflate(&z, Z_NO_FLUSH);
        done += before - z.avail_out;
        // The unused input is the tail of the buffer: with m_inputEnd at 1000 and avail_in at 300,
        // reading resumes at 700.
        m_inputBegin = m_inputEnd - z.avail_in;
        if (status == Z_STREAM_END) {
            // Another member may follow; anything else after a member is not read.
            while (m_inputEnd - m_inputBegin < 2 && refill()) {
            }
            const auto *bytes = reinterpret_cast<const uchar *>(m_input.data() + m_inputBegin);
            if (m_inputEnd - m_inputBegin >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b)
                inflateReset(&z);
            else
                m_kind = Kind::ended;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            m_kind = Kind::ended;
        }
    }
    return done;
}

bool ZrArchiveStream::skip(qint64 length)
{
    char scratch[16384];
    while (length > 0) {
        const qint64 step = std::min<qint64>(length, sizeof scratch);
        if (read(scratch, step) < step)
            return false;
        length -= step;
    }
    return true;
}
