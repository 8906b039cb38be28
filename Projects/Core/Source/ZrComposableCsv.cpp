/*
 * Collects rows and writes them as quoted, semicolon-separated text. The convenience constructors
 * wrap their input in a ZrCsvHeaderAndRows and delegate to the one that drops rows without fields.
 * A header is simply stored as the first row, so asString() treats it like the others.
 */
#include "ZrComposableCsv.h"

#include "ZrCsvHeaderAndRows.h"

ZrComposableCsv::ZrComposableCsv(const QList<QStringList> &rows)
    : ZrComposableCsv(ZrCsvHeaderAndRows(QStringList(), rows))
{
}

ZrComposableCsv::ZrComposableCsv(const QStringList &header)
    : ZrComposableCsv(ZrCsvHeaderAndRows(header))
{
}

ZrComposableCsv::ZrComposableCsv(const QStringList &header, const QList<QStringList> &rows)
    : ZrComposableCsv(ZrCsvHeaderAndRows(header, rows))
{
}

ZrComposableCsv::ZrComposableCsv(const ZrCsvHeaderAndRows &headerAndRows)
{
    const QStringList header = headerAndRows.header();
    if (!header.isEmpty())
        m_rows.append(header);
    const QList<QStringList> rows = headerAndRows.rows();
    for (const QStringList &row : rows) {
        if (!row.isEmpty())
            m_rows.append(row);
    }
}

ZrComposableCsv &ZrComposableCsv::add(const QStringList &row)
{
    m_rows.append(row);
    return *this;
}

QString ZrComposableCsv::asString() const
{
    QByteArray text;
    for (const QStringList &row : m_rows) {
        bool first = true;
        for (const QString &field : row) {
            if (!first)
                text += ';';
            first = false;
            QByteArray bytes = field.toUtf8();
            // Doubling a quote keeps it from ending the field: a"b is written as "a""b".
            // Semicolons and line breaks need no escape inside the quotes.
            bytes.replace('"', QByteArrayLiteral("\"\""));
            text += '"';
            text += bytes;
            text += '"';
        }
        text += '\n';
    }
    return QString::fromUtf8(text);
}
