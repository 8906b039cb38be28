#pragma once

#include "ZrCoreExport.h"

#include <QByteArray>
#include <QDateTime>

#include <string>

// zlib (RFC 1950) and gzip (RFC 1952) streams on byte arrays. The functions keep no state and
// take no locks; failures give false or an empty array and never throw.
namespace ZrZLib {

// Header fields of a gzip stream; empty fields and an invalid time stand for absent ones.
struct ZRCORE_EXPORT ZrGzipMetadata
{
    QByteArray fileName;
    QByteArray comment;
    QDateTime modificationTime;
};

// A zlib stream of the input, or an empty array for an empty input or on failure.
ZRCORE_EXPORT QByteArray compress(const QByteArray &input);
ZRCORE_EXPORT bool compress(const QByteArray &input, QByteArray &output);

// A gzip stream of the input; without metadata zlib's default header (no name, no time).
ZRCORE_EXPORT QByteArray compressGzip(const QByteArray &input);
ZRCORE_EXPORT bool compressGzip(const QByteArray &input, QByteArray &output);
ZRCORE_EXPORT bool compressGzip(const QByteArray &input, QByteArray &output,
                                const ZrGzipMetadata &metadata);

// Inflates a zlib or a gzip stream, recognised from its first bytes. A gzip stream of several
// members is read whole, as gzip itself reads it; metadata then comes from the first member.
ZRCORE_EXPORT QByteArray uncompress(const QByteArray &input);
ZRCORE_EXPORT bool uncompress(const QByteArray &input, QByteArray &output,
                              ZrGzipMetadata *metadata = nullptr);

} // namespace ZrZLib

// Byte-string forms limited to 65,535 bytes of output, used by the tagged tree format.
// zcompress is true only when the complete zlib stream fits; otherwise the output holds the
// first 65,535 bytes produced.
ZRCORE_EXPORT bool zcompress(const std::string &input, std::string &output);
// The output holds what was inflated (at most 65,535 bytes) in every case but a decompressor
// that cannot start; the result is true only for a complete stream that fits.
ZRCORE_EXPORT bool zdecompress(const std::string &input, std::string &output);
