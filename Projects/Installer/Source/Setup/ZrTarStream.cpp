/*
 * Works through a tar archive one 512-byte block at a time: readArchive() reads a header, verifies
 * its checksum and gives it to dispatch(), which calls the subclass for files and folders. The
 * stream position is shared state: the next block read after an entry is taken as a header, so
 * extractFile() has to consume its data, padding included. A long-name entry is resolved within
 * dispatch(), which gets the following header into the same record and runs once more with the
 * long name. Separately, the path mapper turns entry names into components below the target.
 */
#include "ZrTarStream.h"

#include "ZrArchiveStream.h"

#include <cstring>

QByteArray ZrTarRecord::name() const
{
    return QByteArray(data, int(qstrnlen(data, 100)));
}

// For "0000644" this yields 6 * 64 + 4 * 8 + 4 = 420. The limit is tested after each digit, so
// value cannot overflow however wide the field is.
qint64 ZrTar::octalToInt(const char *field, int width)
{
    int i = 0;
    while (i < width && field[i] == ' ')
        ++i;
    if (i == width || field[i] < '0' || field[i] > '7')
        return -1;
    qint64 value = 0;
    for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) {
        value = value * 8 + (field[i] - '0');
        if (value > 0xffffffffLL)
            return 0x100000000LL; // beyond any 32-bit value; callers refuse it
    }
    return value;
}

bool ZrTar::isTarEndBlock(const ZrTarRecord &header)
{
    return header.data[0] == '\0' && header.typeFlag() == '\0';
}

quint32 ZrTar::tarHeaderChecksum(const ZrTarRecord &header)
{
    quint32 sum = 0;
    for (int i = 0; i < ZrTarBlockSize; ++i)
        sum += (i >= 148 && i < 156) ? quint32(' ') : quint32(uchar(header.data[i]));
    return sum;
}

// The over-limit result of octalToInt() is 2^32, which no 32-bit sum can equal, so comparing in 64
// bits refuses it too.
bool ZrTar::tarHeaderChecksumOk(const ZrTarRecord &header)
{
    const qint64 stored = octalToInt(header.checksumField(), 8);
    return stored >= 0 && quint64(stored) == tarHeaderChecksum(header);
}

qint64 ZrTar::entrySize(const ZrTarRecord &header)
{
    const qint64 size = octalToInt(header.sizeField(), 12);
    return size >= 0 && size <= 0x7fffffffLL ? size : -1;
}

// The mask drops set-id bits and write permission for group and others: 0777 becomes 0755, and
// 0666 becomes 0644.
int ZrTar::fileMode(const ZrTarRecord &header)
{
    const qint64 mode = octalToInt(header.modeField(), 8);
    return mode < 0 ? 0644 : int(mode & 0755);
}

// With root "data", "data/./a\b" gives a and b, "data" gives an empty list and true, and "data2/x"
// is refused because whole components are compared.
bool ZrTarPathMapper::map(const QByteArray &name, QList<QByteArray> &components) const
{
    components.clear();
    if (name.startsWith('/') || name.startsWith('\\'))
        return false;
    int start = 0;
    // The loop runs one step past the end so that a last component without a separator after it is
    // still taken.
    for (int i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\')
            continue;
        const QByteArray part = name.mid(start, i - start);
        start = i + 1;
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..")
            return false;
        components.append(part);
    }
    if (!m_root.isEmpty()) {
        if (components.isEmpty() || components.first() != m_root)
            return false;
        components.removeFirst();
    }
    return true;
}

ZrTarStreamReader::ZrTarStreamReader(ZrArchiveStream &stream)
    : m_stream(stream)
{
}

int ZrTarStreamReader::readArchive()
{
    ZrTarRecord header;
    int counter = 0;
    int result = ok;
    for (;;) {
        const qint64 got = m_stream.read(header.data, ZrTarBlockSize);
        if (++counter == ProgressBatch) {
            progress(ProgressBatch);
            counter = 0;
        }
        // Input that stops without an end block also lands here and counts as a read error.
        if (got < ZrTarBlockSize) {
            failed(readError, QByteArray(), 0);
            result = readError;
            break;
        }
        if (ZrTar::isTarEndBlock(header))
            break;
        if (!ZrTar::tarHeaderChecksumOk(header)) {
            failed(invalidChecksum, QByteArray(), 0);
            result = invalidChecksum;
            break;
        }
        result = dispatch(header.name(), header, true);
        if (result != ok)
            break;
    }
    // Reports the headers left over from the last incomplete batch, also after a failure.
    if (counter > 0)
        progress(counter);
    return result;
}

int ZrTarStreamReader::dispatch(const QByteArray &name, ZrTarRecord &header, bool allowLongName)
{
    const char type = header.typeFlag();
    if (type == '\0' || type == '0')
        return extractFile(name, header);
    if (type == '5')
        return extractDirectory(name);
    if (type == 'L' && allowLongName)
        return longFileName(header);
    failed(unsupportedType, name, type);
    return unsupportedType;
}

int ZrTarStreamReader::longFileName(ZrTarRecord &header)
{
    return readLongFileName(header);
}

// A 150-character name has size 151 and fills one block of 512 bytes. On success the caller's
// header has been overwritten with that of the named entry.
int ZrTarStreamReader::readLongFileName(ZrTarRecord &header)
{
    // GNU tar stores the name with its NUL; the size decides how many blocks hold it.
    const qint64 size = ZrTar::entrySize(header);
    if (size < 1 || size > MaxLongNameLength + 1) {
        failed(invalidSize, header.name(), 0);
        return invalidSize;
    }
    QByteArray data(int(ZrTar::paddedSize(size)), '\0');
    if (m_stream.read(data.data(), data.size()) < data.size()) {
        failed(readError, QByteArray(), 0);
        return readError;
    }
    const QByteArray name(data.constData(), int(qstrnlen(data.constData(), size_t(size))));
    if (name.isEmpty() || name.size() > MaxLongNameLength) {
        failed(invalidSize, name, 0);
        return invalidSize;
    }
    if (m_stream.read(header.data, ZrTarBlockSize) < ZrTarBlockSize) {
        failed(readError, QByteArray(), 0);
        return readError;
    }
    if (!ZrTar::tarHeaderChecksumOk(header)) {
        failed(invalidChecksum, QByteArray(), 0);
        return invalidChecksum;
    }
    // Passing false makes a second 'L' entry in a row an unsupported type, which limits the
    // recursion to one level.
    return dispatch(name, header, false);
}
