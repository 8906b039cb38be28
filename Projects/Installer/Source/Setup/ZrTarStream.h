#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArray>
#include <QList>

class ZrArchiveStream;

constexpr int ZrTarBlockSize = 512;

// One tar header block (ustar layout; name, mode, size, checksum and type flag are read).
struct ZrTarRecord
{
    char data[ZrTarBlockSize];

    // The name field up to its first NUL.
    QByteArray name() const;
    char typeFlag() const { return data[156]; }
    const char *modeField() const { return data + 100; }
    const char *sizeField() const { return data + 124; }
    const char *checksumField() const { return data + 148; }
};

namespace ZrTar {
// Leading blanks skipped, octal digits up to the first other character or the field's end;
// -1 when there is no digit.
CORVELLAINSTALLERLIB_EXPORT qint64 octalToInt(const char *field, int width);
// The first name byte and the type flag are 0.
CORVELLAINSTALLERLIB_EXPORT bool isTarEndBlock(const ZrTarRecord &header);
// The byte sum with the checksum field counted as blanks.
CORVELLAINSTALLERLIB_EXPORT quint32 tarHeaderChecksum(const ZrTarRecord &header);
CORVELLAINSTALLERLIB_EXPORT bool tarHeaderChecksumOk(const ZrTarRecord &header);
// The entry's size, or -1 when its field is no octal number from 0 to 2^31 - 1.
CORVELLAINSTALLERLIB_EXPORT qint64 entrySize(const ZrTarRecord &header);
// The permission bits for an extracted file: the header's mode & 0755, 0644 without digits.
CORVELLAINSTALLERLIB_EXPORT int fileMode(const ZrTarRecord &header);
// Bytes of the data blocks that follow an entry of size bytes.
inline qint64 paddedSize(qint64 size)
{
    return (size + ZrTarBlockSize - 1) / ZrTarBlockSize * ZrTarBlockSize;
}
} // namespace ZrTar

// Maps entry names onto paths below the extraction target. "/" and "\" separate components;
// empty and "." components are dropped. Absolute names and ".." components are refused.
// Once the archive's top folder is known (its root entry), only names inside it are accepted
// and that folder's name is dropped, so the folder maps onto the target.
class CORVELLAINSTALLERLIB_EXPORT ZrTarPathMapper
{
public:
    bool hasRoot() const { return !m_root.isEmpty(); }
    const QByteArray &root() const { return m_root; }
    void setRoot(const QByteArray &root) { m_root = root; }
    void reset() { m_root.clear(); }
    // The components below the target; false when the name is refused.
    bool map(const QByteArray &name, QList<QByteArray> &components) const;

private:
    QByteArray m_root;
};

// The tar header loop over an archive stream. What an entry does is up to the subclass.
class CORVELLAINSTALLERLIB_EXPORT ZrTarStreamReader
{
public:
    enum Result {
        ok = 0,
        readError = 1,
        unsupportedType = 2,
        invalidSize = 3,
        invalidChecksum = 8,
    };
    static constexpr int MaxLongNameLength = 4096;
    static constexpr int ProgressBatch = 101;

    explicit ZrTarStreamReader(ZrArchiveStream &stream);
    virtual ~ZrTarStreamReader() = default;

    // Reads to the end block; 0 or the first non-zero result.
    int readArchive();
    ZrArchiveStream &stream() { return m_stream; }

protected:
    // A regular file whose data follows header; the subclass reads or skips it.
    virtual int extractFile(const QByteArray &name, ZrTarRecord &header) = 0;
    virtual int extractDirectory(const QByteArray &name) = 0;
    // A failure found by the loop itself: code with the entry name (readError, invalidSize) or
    // the type flag (unsupportedType).
    virtual void failed(int code, const QByteArray &name, char typeFlag) = 0;
    virtual void progress(int blocks) = 0;
    // A 'L' entry: its name, then the header it belongs to, which must be a file or folder.
    virtual int longFileName(ZrTarRecord &header);
    int readLongFileName(ZrTarRecord &header);

private:
    int dispatch(const QByteArray &name, ZrTarRecord &header, bool allowLongName);

    ZrArchiveStream &m_stream;
};
