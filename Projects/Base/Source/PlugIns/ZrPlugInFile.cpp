/*
 * Reads and writes the little-endian binary format of plug-in files on top of one QFile. A column
 * value starts with a marker byte, null or valid, and only a valid one is followed by data; plain
 * integers, GUIDs and the header block carry no marker. Text is stored in the file codec. The
 * header is built in memory by the writeHdr methods and put out by writeHeader; readHeader loads
 * it back, and the readHdr methods must then take its fields in the order they were written.
 * Failed reads mostly return zero or empty values and set m_readError, which stays set until the
 * next open.
 */
#include "ZrPlugInFile.h"

#include "ZrIBPPUtils.h"
#include "ZrPlugInFileFormat.h"
#include "ZrTextHelpers.h"

#include <QDateTime>
#include <QLocale>
#include <QTextCodec>

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace ZrPlugInFileFormat;

// The marker bytes in front of a column value. readMarker compares with m_cNull alone, so any
// other byte counts as valid.
const char ZrPlugInFile::m_cNull = char(0xFF);
const char ZrPlugInFile::m_cValid = char(0x00);

namespace {

// Takes the bytes by shifting, lowest first, so the file looks the same whatever the byte order of
// the machine. The value is made unsigned first so that the shifts bring in zeros for negative
// numbers too.
template <typename T>
QByteArray littleEndian(T value)
{
    QByteArray bytes(int(sizeof(T)), Qt::Uninitialized);
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (int i = 0; i < int(sizeof(T)); ++i) {
        bytes[i] = char(bits & 0xFF);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
    return bytes;
}

template <typename T>
T fromLittleEndian(const char *data)
{
    std::make_unsigned_t<T> bits = 0;
    // Starts with the highest byte, which comes last in the file. The uint8_t cast keeps a char of
    // 0x80 or more from being sign-extended over the bits already gathered.
    for (int i = int(sizeof(T)) - 1; i >= 0; --i)
        bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | uint8_t(data[i]));
    return static_cast<T>(bits);
}

// The variable-length integer of the SQLite file format.
QByteArray encodeVarInt(quint64 value)
{
    char bytes[9];
    // Groups of seven bits in eight bytes hold 56 bits, so a value with a bit set in the top byte
    // takes the nine-byte form: eight groups of seven bits, then a last byte with all eight bits.
    // A negative number cast to quint64 ends up here; -1 becomes nine bytes of 0xFF.
    if (value & (quint64(0xFF000000) << 32)) {
        bytes[8] = char(value & 0xFF);
        value >>= 8;
        for (int i = 7; i >= 0; --i) {
            bytes[i] = char((value & 0x7F) | 0x80);
            value >>= 7;
        }
        return QByteArray(bytes, 9);
    }
    int n = 0;
    char reversed[9];
    // The groups come out lowest first and are turned round below. 300 gives 0xAC and 0x82;
    // clearing the continuation bit of the first makes it 0x2C, and the result is 82 2C. The loop
    // runs at least once, so zero becomes the single byte 00.
    do {
        reversed[n++] = char((value & 0x7F) | 0x80);
        value >>= 7;
    } while (value != 0);
    reversed[0] = char(reversed[0] & 0x7F);
    for (int i = 0; i < n; ++i)
        bytes[i] = reversed[n - 1 - i];
    return QByteArray(bytes, n);
}

// Decodes one varint from at most 9 bytes; its length, or 0 when the bytes end inside it.
int decodeVarInt(const QByteArray &bytes, quint64 &value)
{
    value = 0;
    for (int i = 0; i < bytes.size() && i < 9; ++i) {
        const uint8_t byte = uint8_t(bytes[i]);
        // The ninth byte has no continuation bit and adds eight bits, so decoding fails only when
        // fewer than nine bytes are available.
        if (i == 8) {
            value = (value << 8) | byte;
            return 9;
        }
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return i + 1;
    }
    return 0;
}

QByteArray encode(const QTextCodec *codec, const QString &text)
{
    if (!codec)
        throw std::runtime_error("Codec is null");
    return codec->fromUnicode(text);
}

} // namespace

void ZrPlugInTimestamp::setEmptyDate(bool empty)
{
    // Emptying the date also zeroes m_date; passing false changes only the flag and leaves m_date
    // as it is.
    m_emptyDate = empty;
    if (empty)
        m_date = 0;
}

int ZrPlugInTimestamp::fileDay() const
{
    return m_emptyDate ? EmptyDay : m_date - FirstDay;
}

// Takes a day as stored in the file, counted from FirstDay. EmptyDay is tested before the range
// and makes the date empty; a day outside MinDay to MaxDay returns false and leaves the value
// unchanged.
bool ZrPlugInTimestamp::setFileDay(int day)
{
    if (day == EmptyDay) {
        setEmptyDate(true);
        return true;
    }
    if (day < MinDay || day > MaxDay)
        return false;
    m_emptyDate = false;
    m_date = day + FirstDay;
    return true;
}

ZrPlugInFile::ZrPlugInFile() : m_codec(GetDefaultFileCodec()) {}

ZrPlugInFile::ZrPlugInFile(const QString &fileName) : m_codec(GetDefaultFileCodec()), m_file(fileName) {}

ZrPlugInFile::~ZrPlugInFile()
{
    close();
    clearHeader();
}

const QTextCodec *ZrPlugInFile::GetDefaultFileCodec()
{
    const QTextCodec *codec = QTextCodec::codecForName("windows-1252");
    if (!codec)
        throw std::runtime_error("Failed to get codec");
    return codec;
}

void ZrPlugInFile::setFileName(const QString &fileName)
{
    m_file.setFileName(fileName);
}

QString ZrPlugInFile::fileName() const
{
    return m_file.fileName();
}

bool ZrPlugInFile::open(QIODevice::OpenMode mode)
{
    // Forgets a read error from earlier use, so the flag speaks only for the reads since this
    // open.
    m_readError = false;
    return m_file.open(mode);
}

void ZrPlugInFile::close()
{
    m_file.close();
}

bool ZrPlugInFile::seek(qint64 position)
{
    return m_file.seek(position);
}

qint64 ZrPlugInFile::pos() const
{
    return m_file.pos();
}

qint64 ZrPlugInFile::size() const
{
    return m_file.size();
}

void ZrPlugInFile::setDatabase(IBPP::Database database, IBPP::Transaction transaction)
{
    // writeField loads blob columns through this one object, so this call must come before the
    // first blob column is written.
    m_blob = IBPP::BlobFactory(database, transaction);
}

qint64 ZrPlugInFile::write(const char *data, qint64 count)
{
    return m_file.write(data, count);
}

bool ZrPlugInFile::writeInt8(qint8 value)
{
    return m_file.putChar(char(value));
}

bool ZrPlugInFile::writeInt16(short value)
{
    return m_file.write(littleEndian<int16_t>(value)) == 2;
}

bool ZrPlugInFile::writeInt32(int value)
{
    return m_file.write(littleEndian<int32_t>(value)) == 4;
}

bool ZrPlugInFile::writeInt64(qint64 value)
{
    return m_file.write(littleEndian<int64_t>(value)) == 8;
}

bool ZrPlugInFile::writeVarInt(quint64 value, bool isNull)
{
    if (isNull)
        return m_file.putChar(m_cNull);
    const QByteArray bytes = m_cValid + encodeVarInt(value);
    return m_file.write(bytes) == bytes.size();
}

bool ZrPlugInFile::writeDouble(double value, bool isNull)
{
    // A null is the marker alone, one byte; a value takes nine, the marker and the eight bytes of
    // its bit pattern. 1.0 is written as 00, then 00 00 00 00 00 00 F0 3F.
    if (isNull)
        return m_file.putChar(m_cNull);
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const QByteArray bytes = m_cValid + littleEndian<uint64_t>(bits);
    return m_file.write(bytes) == bytes.size();
}

bool ZrPlugInFile::writeTimestamp(const ZrPlugInTimestamp &value, bool isNull)
{
    if (isNull)
        return m_file.putChar(m_cNull);
    // Day and time are two separate 32-bit numbers after the marker. An empty date is still a
    // valid value here, with EmptyDay as its day.
    const QByteArray bytes = m_cValid + littleEndian<int32_t>(value.fileDay()) + littleEndian<int32_t>(value.GetTime());
    return m_file.write(bytes) == bytes.size();
}

bool ZrPlugInFile::writeString(const QString &value, bool isNull)
{
    // An empty string is written as null, so a reader cannot tell the two apart. writeBlob does
    // keep that difference.
    if (isNull || value.isEmpty())
        return m_file.putChar(m_cNull);
    const QByteArray text = encode(m_codec, value);
    // The length counts encoded bytes, not characters of the QString, so the text has to be
    // encoded first.
    const QByteArray bytes = m_cValid + encodeVarInt(quint64(text.size())) + text;
    return m_file.write(bytes) == bytes.size();
}

bool ZrPlugInFile::writeBlob(const QByteArray &value, bool isNull)
{
    if (isNull || value.isNull())
        return m_file.putChar(m_cNull);
    const QByteArray bytes = m_cValid + encodeVarInt(quint64(value.size())) + value;
    return m_file.write(bytes) == bytes.size();
}

bool ZrPlugInFile::writeField(IBPP::Statement &statement, int column)
{
    // Get returns true for a null column, and that result is passed on as isNull. An array column
    // puts nothing into the file, not even a marker.
    switch (statement->ColumnType(column)) {
    case IBPP::sdArray:
        return true;
    case IBPP::sdBlob: {
        if (!m_blob)
            throw std::runtime_error("No database for blob columns");
        if (statement->Get(column, m_blob))
            return writeBlob(QByteArray(), true);
        std::string data;
        m_blob->Load(data);
        // Subtype 1 is text: it is decoded from the database's character set and encoded again for
        // the file. Other blobs are copied byte for byte.
        if (statement->ColumnSubtype(column) == 1) {
            QString text;
            ZrIBPPUtils::DecodeString(statement, data, text);
            QByteArray bytes = encode(m_codec, text);
            // writeBlob takes a null QByteArray for a null column, so an empty text needs an array
            // that is empty but not null.
            if (bytes.isNull())
                bytes = QByteArray("");
            return writeBlob(bytes, false);
        }
        return writeBlob(QByteArray(data.data(), int(data.size())), false);
    }
    case IBPP::sdDate: {
        IBPP::Date date;
        ZrPlugInTimestamp value;
        const bool isNull = statement->Get(column, date);
        if (!isNull)
            value.SetDate(date.GetDate());
        return writeTimestamp(value, isNull);
    }
    case IBPP::sdTime: {
        IBPP::Time time;
        ZrPlugInTimestamp value;
        const bool isNull = statement->Get(column, time);
        if (!isNull)
            value.SetTime(time.GetTime());
        return writeTimestamp(value, isNull);
    }
    case IBPP::sdTimestamp: {
        IBPP::Timestamp stamp;
        const bool isNull = statement->Get(column, stamp);
        return writeTimestamp(stamp, isNull);
    }
    case IBPP::sdString: {
        std::string bytes;
        const bool isNull = statement->Get(column, bytes);
        QString text;
        if (!isNull)
            ZrIBPPUtils::DecodeString(statement, bytes, text);
        return writeString(text, isNull);
    }
    case IBPP::sdFloat:
    case IBPP::sdDouble: {
        double value = 0;
        const bool isNull = statement->Get(column, value);
        return writeDouble(value, isNull);
    }
    case IBPP::sdSmallint:
    case IBPP::sdInteger:
    case IBPP::sdLargeint: {
        int64_t value = 0;
        const bool isNull = statement->Get(column, value);
        // Integer columns of every width share the variable-length form, so small values stay
        // short, while negative ones take nine bytes after the marker.
        return writeVarInt(quint64(value), isNull);
    }
    }
    return true;
}

// Writes a constant given as text in the form of a column of the given type. Array and blob
// columns get the null marker, because an empty string is written as null. Text that is no number
// becomes 0.
bool ZrPlugInFile::writeX(const QString &text, IBPP::SDT type)
{
    switch (type) {
    case IBPP::sdArray:
    case IBPP::sdBlob:
        return writeString(QString(), false);
    case IBPP::sdDate:
    case IBPP::sdTime:
    case IBPP::sdTimestamp: {
        const QString value = StrDequote(text);
        const QLocale locale = QLocale::system();
        // Dates are read in the short formats of the system locale, so the same text can give
        // another date on another machine. Date with time is tried first, then the date alone at
        // midnight; if both fail, an empty date is written.
        QDateTime parsed = locale.toDateTime(value, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ')
                                                        + locale.timeFormat(QLocale::ShortFormat));
        if (!parsed.isValid())
            parsed = QDateTime(locale.toDate(value, QLocale::ShortFormat), QTime(0, 0));
        ZrPlugInTimestamp stamp;
        if (parsed.isValid()) {
            const QDate date = parsed.date();
            const QTime time = parsed.time();
            stamp.SetDate(date.year(), date.month(), date.day());
            stamp.SetTime(time.hour(), time.minute(), time.second());
        } else {
            stamp.setEmptyDate(true);
        }
        return writeTimestamp(stamp, false);
    }
    case IBPP::sdString:
        return writeString(text, false);
    case IBPP::sdFloat:
    case IBPP::sdDouble:
        return writeDouble(text.toDouble(), false);
    case IBPP::sdSmallint:
    case IBPP::sdInteger:
    case IBPP::sdLargeint:
        return writeVarInt(quint64(text.toLongLong()), false);
    }
    return true;
}

void ZrPlugInFile::clearHeader()
{
    m_writeHeader.clear();
    m_readHeader.clear();
    m_readCursor = 0;
}

void ZrPlugInFile::writeHdrInt16(short value)
{
    m_writeHeader += littleEndian<int16_t>(value);
}

void ZrPlugInFile::writeHdrString(const QString &value)
{
    const QByteArray bytes = encode(m_codec, value);
    // Header strings have a fixed 32-bit length and no marker, unlike the strings written by
    // writeString.
    m_writeHeader += littleEndian<int32_t>(bytes.size());
    m_writeHeader += bytes;
}

bool ZrPlugInFile::writeHeader(const QString &key)
{
    // Works on a copy because scramble changes the block in place; m_writeHeader stays readable
    // and is kept until clearHeader. The length goes out unscrambled, since readHeader needs it to
    // know how much to load.
    QByteArray block = m_writeHeader;
    scramble(block, key);
    return writeInt32(block.size()) && m_file.write(block) == block.size();
}

bool ZrPlugInFile::readExactly(char *data, qint64 count)
{
    // A short read counts as a failure, although the bytes that were there have been consumed.
    if (m_file.read(data, count) == count)
        return true;
    m_readError = true;
    return false;
}

qint8 ZrPlugInFile::readInt8()
{
    char byte;
    return readExactly(&byte, 1) ? qint8(byte) : 0;
}

short ZrPlugInFile::readInt16()
{
    char bytes[2];
    return readExactly(bytes, 2) ? fromLittleEndian<int16_t>(bytes) : 0;
}

int ZrPlugInFile::readInt32()
{
    char bytes[4];
    return readExactly(bytes, 4) ? fromLittleEndian<int32_t>(bytes) : 0;
}

qint64 ZrPlugInFile::readInt64()
{
    char bytes[8];
    return readExactly(bytes, 8) ? fromLittleEndian<int64_t>(bytes) : 0;
}

int ZrPlugInFile::readRaw(char *data, int count)
{
    return int(m_file.read(data, count));
}

bool ZrPlugInFile::readMarker(bool *isNull)
{
    char marker;
    // At the end of the file there is no marker to get, and the value is reported as null without
    // setting m_readError.
    const bool present = m_file.getChar(&marker) && marker != m_cNull;
    if (isNull)
        *isNull = !present;
    return present;
}

qint64 ZrPlugInFile::readVarInt(bool *isNull)
{
    if (!readMarker(isNull))
        return 0;
    return readRawVarInt();
}

qint64 ZrPlugInFile::readRawVarInt()
{
    // The length is known only after decoding, so up to nine bytes are peeked and just those used
    // are consumed. If the number is cut off, the rest of the file is skipped and m_readError is
    // set.
    const QByteArray ahead = m_file.peek(9);
    quint64 value = 0;
    const int length = decodeVarInt(ahead, value);
    if (length == 0) {
        m_file.read(ahead.size());
        m_readError = true;
        return 0;
    }
    m_file.read(length);
    return qint64(value);
}

qint64 ZrPlugInFile::readCount()
{
    const qint64 count = readRawVarInt();
    // A length can't exceed the bytes left in the file. Checking it here keeps a damaged one from
    // causing a huge allocation in readString or readBlob.
    if (count < 0 || count > m_file.size() - m_file.pos()) {
        m_readError = true;
        return -1;
    }
    return count;
}

double ZrPlugInFile::readDouble(bool *isNull)
{
    if (!readMarker(isNull))
        return 0;
    char bytes[8];
    if (!readExactly(bytes, 8))
        return 0;
    const uint64_t bits = fromLittleEndian<uint64_t>(bytes);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int ZrPlugInFile::readTimestamp(ZrPlugInTimestamp &value, bool *isNull)
{
    value = ZrPlugInTimestamp();
    // The date starts out empty, so a null, a truncated value or a day that is not accepted leaves
    // it empty.
    value.setEmptyDate(true);
    if (!readMarker(isNull))
        return 1;
    char bytes[8];
    if (!readExactly(bytes, 8))
        return 1;
    const int day = fromLittleEndian<int32_t>(bytes);
    const int time = fromLittleEndian<int32_t>(bytes + 4);
    if (day >= MinDay)
        value.setFileDay(day);
    // The upper limit is one less than 24 hours in ten-thousandths of a second: 86400 * 10000 - 1.
    // A time outside the range is dropped, and the default one stays.
    if (time >= 0 && time <= 863999999)
        value.SetTime(time);
    return 8;
}

QString ZrPlugInFile::readString(bool *isNull)
{
    bool null = false;
    if (!readMarker(&null)) {
        if (isNull)
            *isNull = true;
        return QString();
    }
    if (!m_codec)
        throw std::runtime_error("Codec is null");
    const qint64 count = readCount();
    if (isNull)
        *isNull = count < 1;
    if (count < 1)
        return QString();
    QByteArray bytes(int(count), Qt::Uninitialized);
    if (!readExactly(bytes.data(), count))
        return QString();
    // The text ends at the first zero byte, but all count bytes have been consumed, so the next
    // field is still found.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return m_codec->toUnicode(bytes);
}

int ZrPlugInFile::readBlob(QByteArray &value, bool *isNull)
{
    value.clear();
    if (!readMarker(isNull))
        return 0;
    const qint64 count = readCount();
    // Returns 1 only when there is data. An empty blob gives 0 with an empty, non-null value; a
    // bad length also gives 0 but reports null.
    if (count < 1) {
        value = QByteArray("");
        if (count < 0 && isNull)
            *isNull = true;
        return 0;
    }
    value.resize(int(count));
    if (!readExactly(value.data(), count)) {
        value.clear();
        return 0;
    }
    return 1;
}

bool ZrPlugInFile::readBool(bool *isNull)
{
    // Flags are stored as strings, and only "T" is true. A null reads as false and is never
    // reported as null.
    const bool value = readString(nullptr) == QLatin1String("T");
    if (isNull)
        *isNull = false;
    return value;
}

int ZrPlugInFile::readGuid(ZrID &id)
{
    char bytes[16];
    if (m_file.read(bytes, 16) != 16)
        return 0;
    std::memcpy(&id, bytes, 16);
    return 1;
}

bool ZrPlugInFile::readHeader(const QString &key)
{
    clearHeader();
    const int length = readInt32();
    // The length is checked against the rest of the file before the buffer is sized by it.
    if (m_readError || length < 0 || length > m_file.size() - m_file.pos()) {
        m_readError = true;
        return false;
    }
    m_readHeader.resize(length);
    if (!readExactly(m_readHeader.data(), length)) {
        m_readHeader.clear();
        return false;
    }
    // Scrambling is its own inverse, so the same call with the key used for writing restores the
    // block.
    scramble(m_readHeader, key);
    return true;
}

short ZrPlugInFile::readHdrInt16()
{
    // With too few bytes left the result is 0 and the cursor stays where it is.
    if (m_readHeader.size() - m_readCursor < 2)
        return 0;
    const short value = fromLittleEndian<int16_t>(m_readHeader.constData() + m_readCursor);
    m_readCursor += 2;
    return value;
}

QString ZrPlugInFile::readHdrString()
{
    if (m_readHeader.size() - m_readCursor < 4)
        return QString();
    const int count = fromLittleEndian<int32_t>(m_readHeader.constData() + m_readCursor);
    if (count < 0)
        throw std::runtime_error("Corrupted data");
    m_readCursor += 4;
    // Compared with the remaining bytes rather than by adding count to the cursor, which could
    // overflow for a large count. A string that is too long comes back null, with the cursor
    // already past its length.
    if (count > m_readHeader.size() - m_readCursor)
        return QString();
    const QByteArray bytes = m_readHeader.mid(m_readCursor, count);
    m_readCursor += count;
    if (!m_codec)
        throw std::runtime_error("Codec is null");
    return m_codec->toUnicode(bytes);
}

QStringList ZrPlugInFile::readHdrList()
{
    QStringList list;
    // "a, b,,c" gives A, B and C: the list is put in upper case, spaces around a name are trimmed,
    // and the gap between two commas adds nothing.
    const QStringList segments = readHdrString().toUpper().split(QLatin1Char(','));
    for (const QString &segment : segments) {
        if (!segment.isEmpty())
            list.append(segment.trimmed());
    }
    return list;
}

void ZrPlugInFile::scramble(QByteArray &block, const QString &key)
{
    char *bytes = block.data();
    const int size = block.size();
    if (!key.isEmpty()) {
        const QByteArray keyBytes = encode(GetDefaultFileCodec(), key);
        // The key's checksum seeds a generator whose bits 16 to 23 are XORed into each byte. The
        // sequence depends only on the key and the position, so a second pass cancels the first,
        // provided it starts at the same byte.
        uint32_t state = qChecksum(keyBytes.constData(), uint(keyBytes.size()));
        for (int i = 0; i < size; ++i) {
            state = state * ScrambleMultiplier + ScrambleIncrement;
            bytes[i] = char(uint8_t(bytes[i]) ^ uint8_t(state >> 16));
        }
        return;
    }
    for (int start = 0; start < size; start += ScramblePieceLength) {
        // Without a key, each piece is reversed and XORed with one fixed mask. Doing this twice
        // restores the block because the mask is the same for every byte and the pieces, including
        // a shorter last one, fall at the same places.
        const int end = qMin(start + ScramblePieceLength, size);
        std::reverse(bytes + start, bytes + end);
        for (int i = start; i < end; ++i)
            bytes[i] = char(uint8_t(bytes[i]) ^ ScrambleMask);
    }
}

QByteArray ZrPlugInFile::headerKeyField(const QString &key)
{
    // Cuts a long key to HeaderKeySize characters and fills a short one with spaces on the left; a
    // key of three characters gets HeaderKeySize - 3 spaces in front.
    const QByteArray bytes = encode(GetDefaultFileCodec(), key.left(HeaderKeySize));
    return QByteArray(HeaderKeySize - bytes.size(), ' ') + bytes;
}
