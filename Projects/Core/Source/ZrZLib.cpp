/*
 * Wraps zlib in two sets of functions. Those in the ZrZLib namespace work on byte arrays: the
 * compress functions share deflateWhole, to which they pass their window bits and gzip header, and
 * uncompress detects zlib or gzip data and lets inflateAll grow the output as needed. The two free
 * functions work on strings and make a single zlib call into a fixed buffer, which limits their
 * result. Failure comes back as false or, from the functions that return an array, as an empty
 * array.
 */
#include "ZrZLib.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace {

// The largest payload a QByteArray can hold (its header and terminator take the rest).
constexpr qint64 kMaxArraySize = std::numeric_limits<int>::max() - 64;
constexpr int kZBufferSize = 65535;
constexpr int kSmallChunk = 65536;
constexpr int kLargeChunk = 1048576;
// The gzip trailer's size is only trusted to presize the output up to this much; deflate
// cannot expand more than 1032:1, so a larger claim for a short input is a lie anyway.
constexpr qint64 kPresizeCap = 64 * 1048576;
constexpr qint64 kMaxDeflateRatio = 1032;
constexpr uInt kGzipNameBuffer = 1024;
constexpr uInt kGzipCommentBuffer = 4096;

bool startsWithGzipMagic(const unsigned char *data, qint64 size)
{
    return size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

// Empty input gives empty output and true, not an empty zlib or gzip stream. Input and output must
// be different arrays, as the output is cleared before the input is read.
bool deflateWhole(const QByteArray &input, QByteArray &output, int windowBits, gz_header *header)
{
    output.clear();
    if (input.isEmpty())
        return true;
    z_stream stream {};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    bool ok = false;
    if (!header || deflateSetHeader(&stream, header) == Z_OK) {
        // The bound is asked for after the header is set, because it counts the name and comment
        // too. A buffer of that size lets a single deflate call with Z_FINISH reach the end, so no
        // loop is needed.
        const uLong bound = deflateBound(&stream, uLong(input.size()));
        if (bound <= uLong(kMaxArraySize)) {
            try {
                output.resize(int(bound));
                stream.next_in = reinterpret_cast<const Bytef *>(input.constData());
                stream.avail_in = uInt(input.size());
                stream.next_out = reinterpret_cast<Bytef *>(output.data());
                stream.avail_out = uInt(output.size());
                if (deflate(&stream, Z_FINISH) == Z_STREAM_END) {
                    output.resize(int(stream.total_out));
                    ok = true;
                }
            } catch (const std::bad_alloc &) {
                ok = false;
            }
        }
    }
    deflateEnd(&stream);
    if (!ok)
        output.clear();
    return ok;
}

// The size the output starts with: the gzip trailer's claim when it is plausible and small
// enough, else a guess; the output grows as the inflate needs it.
qint64 initialOutputSize(const QByteArray &input, bool gzip)
{
    // Example: 10,000 bytes of zlib data give 40,000, which is raised to the chunk of 65,536; 2
    // MiB give 8 MiB.
    const qint64 chunk = input.size() > kLargeChunk ? kLargeChunk : kSmallChunk;
    // Typical data deflates about 4:1.
    const qint64 guess = std::clamp(qint64(input.size()) * 4, chunk, kPresizeCap);
    if (!gzip || input.size() <= 17)
        return guess;
    const auto *tail = reinterpret_cast<const unsigned char *>(input.constData()) + input.size() - 4;
    // The size is stored with the lowest byte first. For a 100-byte input the claim is cut to 100
    // * 1032 = 103,200 bytes. With several members it covers just the last, so the result is a
    // starting size and no limit.
    const qint64 claimed = qint64(tail[0]) | qint64(tail[1]) << 8 | qint64(tail[2]) << 16 | qint64(tail[3]) << 24;
    const qint64 cap = std::min(kPresizeCap, qint64(input.size()) * kMaxDeflateRatio);
    return std::min(claimed, cap);
}

bool inflateAll(z_stream &stream, const QByteArray &input, bool gzip, QByteArray &output)
{
    const qint64 chunk = input.size() > kLargeChunk ? kLargeChunk : kSmallChunk;
    qint64 produced = 0;
    output.resize(int(initialOutputSize(input, gzip)));
    stream.next_in = reinterpret_cast<const Bytef *>(input.constData());
    stream.avail_in = uInt(input.size());
    for (;;) {
        // Also handles a starting size of zero, which a trailer may claim: the output then grows
        // by one chunk. Otherwise the size at least doubles, for example from 65,536 to 131,072,
        // until the largest array size caps it.
        if (produced == output.size()) {
            if (output.size() >= kMaxArraySize)
                return false;
            output.resize(int(std::min(kMaxArraySize, output.size() + std::max<qint64>(output.size(), chunk))));
        }
        const qint64 room = std::min<qint64>(output.size() - produced, std::numeric_limits<uInt>::max());
        stream.next_out = reinterpret_cast<Bytef *>(output.data()) + produced;
        stream.avail_out = uInt(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (result == Z_STREAM_END) {
            // Further gzip members follow directly; anything else after a member is ignored,
            // as gzip -d ignores trailing garbage.
            if (gzip && startsWithGzipMagic(stream.next_in, stream.avail_in)) {
                if (inflateReset(&stream) != Z_OK)
                    return false;
                continue;
            }
            break;
        }
        // Z_BUF_ERROR here means the input ended inside the stream.
        if (result != Z_OK)
            return false;
    }
    output.resize(int(produced));
    if (output.capacity() - produced > kSmallChunk)
        output.squeeze();
    return true;
}

} // namespace

namespace ZrZLib {

// An empty result means either empty input or failure; the overload with an output argument tells
// them apart.
QByteArray compress(const QByteArray &input)
{
    QByteArray output;
    compress(input, output);
    return output;
}

bool compress(const QByteArray &input, QByteArray &output)
{
    return deflateWhole(input, output, MAX_WBITS, nullptr);
}

QByteArray compressGzip(const QByteArray &input)
{
    QByteArray output;
    compressGzip(input, output);
    return output;
}

bool compressGzip(const QByteArray &input, QByteArray &output)
{
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    return deflateWhole(input, output, MAX_WBITS + 16, nullptr);
}

bool compressGzip(const QByteArray &input, QByteArray &output, const ZrGzipMetadata &metadata)
{
    // zlib wants writable, zero-terminated fields; detached copies give both.
    QByteArray fileName = metadata.fileName;
    QByteArray comment = metadata.comment;
    gz_header header {};
    header.text = 0;
    // The gzip time field has 32 bits, and zero means no time.
    header.time = metadata.modificationTime.isValid() ? uLong(quint32(metadata.modificationTime.toSecsSinceEpoch()))
                                                      : 0;
    header.os = 255;
    header.name = fileName.isEmpty() ? Z_NULL : reinterpret_cast<Bytef *>(fileName.data());
    header.comment = comment.isEmpty() ? Z_NULL : reinterpret_cast<Bytef *>(comment.data());
    header.hcrc = 0;
    return deflateWhole(input, output, MAX_WBITS + 16, &header);
}

QByteArray uncompress(const QByteArray &input)
{
    QByteArray output;
    uncompress(input, output, nullptr);
    return output;
}

bool uncompress(const QByteArray &input, QByteArray &output, ZrGzipMetadata *metadata)
{
    output.clear();
    if (metadata)
        *metadata = ZrGzipMetadata();
    if (input.isEmpty())
        return true;
    z_stream stream {};
    // Adding 32 makes zlib detect a zlib or gzip wrapper by itself.
    if (inflateInit2(&stream, MAX_WBITS + 32) != Z_OK)
        return false;
    char name[kGzipNameBuffer] = {};
    char comment[kGzipCommentBuffer] = {};
    gz_header header {};
    if (metadata) {
        header.name = reinterpret_cast<Bytef *>(name);
        header.name_max = kGzipNameBuffer;
        header.comment = reinterpret_cast<Bytef *>(comment);
        header.comm_max = kGzipCommentBuffer;
        // zlib fills the header and both buffers during inflateAll, so they must live until then.
        // inflateReset drops this request, so with several members the metadata comes from the
        // first.
        if (inflateGetHeader(&stream, &header) != Z_OK) {
            inflateEnd(&stream);
            return false;
        }
    }
    const bool gzip = startsWithGzipMagic(reinterpret_cast<const unsigned char *>(input.constData()), input.size());
    bool ok = false;
    try {
        ok = inflateAll(stream, input, gzip, output);
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    inflateEnd(&stream);
    if (!ok) {
        output.clear();
        output.squeeze();
        return false;
    }
    // The done field is 1 once a gzip header has been read whole; zlib data leaves the metadata at
    // its defaults. A name that fills its buffer may lack the final zero, so the length search
    // stops at 1023 bytes.
    if (metadata && header.done == 1) {
        // zlib sets a field's pointer to null when the stream lacks that field.
        if (header.name)
            metadata->fileName = QByteArray(name, int(qstrnlen(name, kGzipNameBuffer - 1)));
        if (header.comment)
            metadata->comment = QByteArray(comment, int(qstrnlen(comment, kGzipCommentBuffer - 1)));
        if (header.time != 0)
            metadata->modificationTime = QDateTime::fromSecsSinceEpoch(qint64(header.time), Qt::UTC);
    }
    return true;
}

} // namespace ZrZLib

// Makes one deflate call into the fixed buffer. A result over 65,535 bytes returns false with the
// truncated start in output, while the two early returns leave output untouched. Unlike
// ZrZLib::compress, empty input gives a real zlib stream.
bool zcompress(const std::string &input, std::string &output)
{
    if (input.size() > std::numeric_limits<uInt>::max())
        return false;
    z_stream stream {};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    std::string buffer(kZBufferSize, '\0');
    stream.next_in = reinterpret_cast<const Bytef *>(input.data());
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef *>(&buffer[0]);
    stream.avail_out = kZBufferSize;
    const int result = deflate(&stream, Z_FINISH);
    buffer.resize(kZBufferSize - stream.avail_out);
    deflateEnd(&stream);
    // Assigned after the input has been read, so both arguments may be the same string.
    output = std::move(buffer);
    return result == Z_STREAM_END;
}

// Reads zlib data but not gzip. Data that breaks off, or that inflates to more than 65,535 bytes,
// returns false with the part produced so far in output.
bool zdecompress(const std::string &input, std::string &output)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    std::string buffer(kZBufferSize, '\0');
    stream.next_in = reinterpret_cast<const Bytef *>(input.data());
    stream.avail_in = uInt(std::min<size_t>(input.size(), std::numeric_limits<uInt>::max()));
    stream.next_out = reinterpret_cast<Bytef *>(&buffer[0]);
    stream.avail_out = kZBufferSize;
    const int result = inflate(&stream, Z_PARTIAL_FLUSH);
    buffer.resize(kZBufferSize - stream.avail_out);
    inflateEnd(&stream);
    output = std::move(buffer);
    return result == Z_STREAM_END;
}
