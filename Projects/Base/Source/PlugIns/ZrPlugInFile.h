#pragma once

#include "ZrBaseExport.h"

#include "Ibpp.h"
#include "ZrInterface.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

class QTextCodec;

// A timestamp of a plug-in file: a client timestamp, or the empty date (with a time of day),
// which no database column can hold.
class ZRBASE_EXPORT ZrPlugInTimestamp : public IBPP::Timestamp
{
public:
    ZrPlugInTimestamp() = default;
    ZrPlugInTimestamp(const IBPP::Timestamp &other) : IBPP::Timestamp(other) {}

    bool isEmptyDate() const { return m_emptyDate; }
    // Empties the date (day zero underneath) or marks it set again.
    void setEmptyDate(bool empty);
    // The day number of the file: 1 is 1 January 1900.
    int fileDay() const;
    // False, leaving the timestamp unchanged, for a day outside 1 January 0001 to 31 December 9999;
    // the empty day gives the empty date.
    bool setFileDay(int day);

private:
    bool m_emptyDate = false;
};

// Reads and writes the primitives of a plug-in data file (".pli"): the fixed header fields, the
// scrambled header block, the marked values of the records and of the string table.
class ZRBASE_EXPORT ZrPlugInFile
{
public:
    static const char m_cNull;
    static const char m_cValid;

    ZrPlugInFile();
    explicit ZrPlugInFile(const QString &fileName);
    ~ZrPlugInFile();
    ZrPlugInFile(const ZrPlugInFile &) = delete;
    ZrPlugInFile &operator=(const ZrPlugInFile &) = delete;

    static const QTextCodec *GetDefaultFileCodec();
    const QTextCodec *getFileCodec() const { return m_codec; }

    void setFileName(const QString &fileName);
    QString fileName() const;
    bool open(QIODevice::OpenMode mode);
    void close();
    bool seek(qint64 position);
    qint64 pos() const;
    qint64 size() const;

    void setDatabase(IBPP::Database database, IBPP::Transaction transaction);

    qint64 write(const char *data, qint64 count);
    bool writeInt8(qint8 value);
    bool writeInt16(short value);
    bool writeInt32(int value);
    bool writeInt64(qint64 value);
    bool writeVarInt(quint64 value, bool isNull);
    bool writeDouble(double value, bool isNull);
    bool writeTimestamp(const ZrPlugInTimestamp &value, bool isNull);
    bool writeString(const QString &value, bool isNull);
    bool writeBlob(const QByteArray &value, bool isNull);
    // Writes the current row's value of a 1-based result column by its type; false when a write
    // came up short. Client-library errors propagate.
    bool writeField(IBPP::Statement &statement, int column);
    // Writes a constant given as text for a column of the given type (never null).
    bool writeX(const QString &text, IBPP::SDT type);

    void clearHeader();
    void writeHdrInt16(short value);
    void writeHdrString(const QString &value);
    // Scrambles the assembled header block with the key and writes its length and bytes.
    bool writeHeader(const QString &key);

    // Fixed-width reads give 0 when the file ends early and set the read error.
    qint8 readInt8();
    short readInt16();
    int readInt32();
    qint64 readInt64();
    int readRaw(char *data, int count);
    qint64 readVarInt(bool *isNull);
    double readDouble(bool *isNull);
    int readTimestamp(ZrPlugInTimestamp &value, bool *isNull);
    QString readString(bool *isNull);
    int readBlob(QByteArray &value, bool *isNull);
    bool readBool(bool *isNull);
    int readGuid(ZrID &id);

    // Reads and unscrambles the header block; false (and the read error) when its length is
    // negative or larger than the rest of the file.
    bool readHeader(const QString &key);
    short readHdrInt16();
    QString readHdrString();
    QStringList readHdrList();
    // Bytes of the header block not read yet.
    int hdrRemaining() const { return m_readHeader.size() - m_readCursor; }

    // Set once a read ran past the end of the file or met a length longer than the rest of it.
    bool readError() const { return m_readError; }
    void clearReadError() { m_readError = false; }

    // The scrambling of the header block; applying it twice restores the bytes.
    static void scramble(QByteArray &block, const QString &key);
    // The 16 bytes of the header key field: the key's first 16 characters, right-aligned.
    static QByteArray headerKeyField(const QString &key);

private:
    bool readMarker(bool *isNull);
    bool readExactly(char *data, qint64 count);
    qint64 readRawVarInt();
    qint64 readCount();

    const QTextCodec *m_codec = nullptr;
    QFile m_file;
    IBPP::Blob m_blob;
    QByteArray m_writeHeader;
    QByteArray m_readHeader;
    int m_readCursor = 0;
    bool m_readError = false;
};
