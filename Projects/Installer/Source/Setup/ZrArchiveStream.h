#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// Raw bytes of one archive.
class CORVELLAINSTALLERLIB_EXPORT ZrArchiveByteSource
{
public:
    virtual ~ZrArchiveByteSource() = default;
    // Up to length bytes; 0 at the end, below 0 on a read error.
    virtual qint64 readRaw(char *buffer, qint64 length) = 0;
};

// The bytes [begin, end) of an open file, read with pread (the descriptor's position is not used).
class CORVELLAINSTALLERLIB_EXPORT ZrFileRegionSource : public ZrArchiveByteSource
{
public:
    ZrFileRegionSource(int fd, qint64 begin, qint64 end);
    qint64 readRaw(char *buffer, qint64 length) override;

private:
    int m_fd;
    qint64 m_position;
    qint64 m_end;
};

class CORVELLAINSTALLERLIB_EXPORT ZrMemorySource : public ZrArchiveByteSource
{
public:
    ZrMemorySource(const char *data, qint64 size);
    qint64 readRaw(char *buffer, qint64 length) override;

private:
    const char *m_data;
    qint64 m_size;
    qint64 m_position = 0;
};

// The tar stream of an archive: a gzip stream (members one after the other) is inflated, any
// other bytes pass unchanged. A stream that is cut short or corrupt simply ends.
class CORVELLAINSTALLERLIB_EXPORT ZrArchiveStream
{
public:
    explicit ZrArchiveStream(ZrArchiveByteSource &source);
    ~ZrArchiveStream();
    ZrArchiveStream(const ZrArchiveStream &) = delete;
    ZrArchiveStream &operator=(const ZrArchiveStream &) = delete;

    // Fills the buffer unless the stream ends first; the number of bytes filled.
    qint64 read(char *buffer, qint64 length);
    // Reads and drops length bytes; false when the stream ended first.
    bool skip(qint64 length);

private:
    enum class Kind { unknown, plain, gzip, ended };
    bool refill();
    void detect();
    qint64 readGzip(char *buffer, qint64 length);

    struct Inflater;
    ZrArchiveByteSource &m_source;
    std::unique_ptr<Inflater> m_inflater;
    std::vector<char> m_input;
    qint64 m_inputBegin = 0;
    qint64 m_inputEnd = 0;
    bool m_sourceEnded = false;
    Kind m_kind = Kind::unknown;
};
