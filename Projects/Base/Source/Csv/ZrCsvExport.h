#pragma once

#include "ZrBaseExport.h"
#include "ZrCsvHeaderColumn.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

// Writes CSV lines to a device in Windows-1252: a header line with the column names, then data
// lines filled field by field; every field is followed by the separator. Text columns, and any
// value holding the separator, the quote character or a line break, are enclosed in the quote
// character with each quote inside replaced by the escape. A line that cannot be written whole
// (a character outside the code page, a value that needs quoting without a quote character, a
// device that takes less) is refused: writeHeader/writeLine return false.
class ZRBASE_EXPORT ZrCsvExport
{
public:
    ZrCsvExport(QIODevice &device, const QChar &separator, const QChar &quote, const QString &quoteEscape);
    ZrCsvExport(const ZrCsvExport &other) = default;
    ZrCsvExport(ZrCsvExport &&other) = default;

    // A name enclosed in quote characters (more than two characters) loses them and is text.
    void setColumns(const QStringList &names);

    void setIsText(unsigned int index, bool isText);
    bool isText(unsigned int index) const;
    void setIsText(const QString &name, bool isText);
    bool isText(const QString &name) const;

    ZrCsvHeaderColumn &column(unsigned int index);
    const ZrCsvHeaderColumn &column(unsigned int index) const;
    ZrCsvHeaderColumn *column(const QString &name);
    const ZrCsvHeaderColumn *column(const QString &name) const;

    void setField(unsigned int index, const QString &value);
    void setField(const QString &name, const QString &value);
    void clearFields();

    bool writeHeader();
    bool writeLine();

private:
    int indexOf(const QString &name) const;
    bool writeFields(const QStringList &values);

    bool m_headerPending = true;
    QIODevice *m_device;
    QChar m_separator;
    QChar m_quote;
    QString m_quoteEscape;
    QVector<ZrCsvHeaderColumn> m_headerColumns;
    QStringList m_columnNames;
    QStringList m_fields;
};
