#pragma once

#include "ZrBaseExport.h"

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QTextCodec;
class QTextDecoder;

// Reads a delimited text file record by record. A record ends at a line feed outside a quoted
// field (a CR before it is dropped too); inside a quoted field a doubled quote character stands
// for one quote. A record longer than maxRecordBytes or bytes the character set cannot decode
// stop the reading: readLine returns false and errorString/errorLine tell why and where.
class ZRBASE_EXPORT ZrCsvReader
{
public:
    static constexpr qint64 maxRecordBytes = 1024 * 1024;

    ZrCsvReader();
    ~ZrCsvReader();
    ZrCsvReader(const ZrCsvReader &) = delete;
    ZrCsvReader &operator=(const ZrCsvReader &) = delete;

    bool open(const QString &fileName, bool hasHeader, const QChar &separator, const QChar &quote,
              const QString &codecName);
    void close();
    bool isOpen() const;
    QString fileName() const;

    bool readLine(QStringList &fields);
    bool readLine(QMap<QString, QString> &values);

    static QStringList parseCsvLine(const QString &text, const QChar &separator, const QChar &quote);

    QStringList columns() const;
    unsigned int columnCount() const;
    // Empty beyond the column list.
    QString columnName(unsigned int index) const;
    int column(const QString &name) const;

    // Set when a read stopped at an unreadable record; cleared by open.
    bool hasError() const;
    QString errorString() const;
    // The physical line (from 1) at which the reading stopped.
    int errorLine() const;

private:
    bool readRecord(QString &text);
    void resetDecoder();
    bool fail(const QString &reason);

    QFile m_file;
    bool m_hasHeader = false;
    QChar m_separator;
    QChar m_quote;
    QString m_codecName;
    QStringList m_columns;
    unsigned int m_columnCount = 0;
    std::unique_ptr<QTextDecoder> m_decoder;
    QTextCodec *m_codec = nullptr;
    QByteArray m_buffer;
    int m_lineNumber = 0;
    QString m_errorString;
    int m_errorLine = 0;
};
