#pragma once

#include "ZrCoreExport.h"
#include "ZrCsvFormat.h"
#include "ZrCsvHeaderAndRows.h"

#include <QList>
#include <QString>
#include <QStringList>

// CSV text read into rows of strings with the delimiter and quote character of its format.
// Quoted fields may hold delimiters, line breaks and doubled quotes; CR, LF and their pairs end
// a record; malformed text is read leniently, never refused.
class ZRCORE_EXPORT ZrParsableCsv
{
public:
    ZrParsableCsv(const QString &text, const ZrCsvFormat &format);
    // The header line and the text joined by CR LF.
    ZrParsableCsv(const QString &headerLine, const QString &text, const ZrCsvFormat &format);

    ZrParsableCsv(const ZrParsableCsv &) = default;
    ZrParsableCsv(ZrParsableCsv &&) = default;
    ZrParsableCsv &operator=(const ZrParsableCsv &) = delete;
    ZrParsableCsv &operator=(ZrParsableCsv &&) = delete;

    ZrCsvFormat format() const { return m_format; }

    // Every record as a row. Both reading operations throw std::runtime_error for a format whose
    // delimiter is the double quote or whose quote character equals its delimiter.
    QList<QStringList> parsed() const;
    // The first record as header; of the others those with as many fields as the header.
    ZrCsvHeaderAndRows parsedWithHeader() const;

private:
    const QString m_text;
    const ZrCsvFormat m_format;
};
