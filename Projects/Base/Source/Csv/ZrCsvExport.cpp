/*
 * Writes rows of named columns as delimited text to a QIODevice. setColumns comes first because it
 * sizes the row; setField then fills it, and writeLine sends it, preceded by the header while that
 * is pending. m_columnNames, m_headerColumns and m_fields run in parallel, so one index addresses
 * the same column in all three. Header and data rows both pass through writeFields, which quotes
 * and encodes a whole line before writing.
 */
#include "ZrCsvExport.h"

#include "ZrTextHelpers.h"

#include <QDebug>
#include <QIODevice>
#include <QTextCodec>

namespace {

const char notFound[] = "could not find field with name";

} // namespace

// The device is kept as a plain pointer, so it must outlive the exporter. A null quote character
// turns quoting off.
ZrCsvExport::ZrCsvExport(QIODevice &device, const QChar &separator, const QChar &quote, const QString &quoteEscape)
    : m_device(&device)
    , m_separator(separator)
    , m_quote(quote)
    , m_quoteEscape(quoteEscape)
{
}

void ZrCsvExport::setColumns(const QStringList &names)
{
    m_columnNames.clear();
    m_headerColumns.clear();
    for (const QString &given : names) {
        ZrCsvHeaderColumn column;
        column.name = given;
        // Quotes around a given name mark a text column and are stripped: "City" becomes City with
        // isText set. The size test leaves a name of just two quotes as it is.
        if (given.size() > 2 && !m_quote.isNull() && given.front() == m_quote && given.back() == m_quote) {
            column.name = given.mid(1, given.size() - 2);
            column.isText = true;
        }
        m_headerColumns.append(column);
        m_columnNames.append(column.name);
    }
    clearFields();
}

void ZrCsvExport::setIsText(unsigned int index, bool isText)
{
    m_headerColumns[static_cast<int>(index)].isText = isText;
}

bool ZrCsvExport::isText(unsigned int index) const
{
    return m_headerColumns.at(static_cast<int>(index)).isText;
}

void ZrCsvExport::setIsText(const QString &name, bool isText)
{
    if (ZrCsvHeaderColumn *found = column(name))
        found->isText = isText;
    else
        qDebug() << "ZrCsvExport::setIsText" << notFound << name;
}

bool ZrCsvExport::isText(const QString &name) const
{
    if (const ZrCsvHeaderColumn *found = column(name))
        return found->isText;
    qDebug() << "ZrCsvExport::isText" << notFound << name;
    return false;
}

ZrCsvHeaderColumn &ZrCsvExport::column(unsigned int index)
{
    return m_headerColumns[static_cast<int>(index)];
}

const ZrCsvHeaderColumn &ZrCsvExport::column(unsigned int index) const
{
    return m_headerColumns.at(static_cast<int>(index));
}

ZrCsvHeaderColumn *ZrCsvExport::column(const QString &name)
{
    const int index = indexOf(name);
    if (index < 0) {
        qDebug() << "ZrCsvExport::column" << notFound << name;
        return nullptr;
    }
    return &m_headerColumns[index];
}

const ZrCsvHeaderColumn *ZrCsvExport::column(const QString &name) const
{
    const int index = indexOf(name);
    if (index < 0) {
        qDebug() << "ZrCsvExport::column" << notFound << name;
        return nullptr;
    }
    return &m_headerColumns.at(index);
}

// index must be below the column count set by setColumns; the row does not grow here.
void ZrCsvExport::setField(unsigned int index, const QString &value)
{
    m_fields[static_cast<int>(index)] = value;
}

void ZrCsvExport::setField(const QString &name, const QString &value)
{
    const int index = indexOf(name);
    if (index < 0) {
        qDebug() << "ZrCsvExport::setField" << notFound << name;
        return;
    }
    m_fields[index] = value;
}

void ZrCsvExport::clearFields()
{
    m_fields.clear();
    for (int i = 0; i < m_headerColumns.size(); ++i)
        m_fields.append(QString());
}

bool ZrCsvExport::writeHeader()
{
    m_headerPending = false;
    return writeFields(m_columnNames);
}

bool ZrCsvExport::writeLine()
{
    bool written = true;
    if (m_headerPending)
        written = writeHeader();
    if (written)
        written = writeFields(m_fields);
    // The row is emptied even when writing failed, so a retry has to set the fields again.
    clearFields();
    return written;
}

int ZrCsvExport::indexOf(const QString &name) const
{
    // The match is exact and case-sensitive; with duplicate names the first column wins.
    return m_columnNames.indexOf(name);
}

bool ZrCsvExport::writeFields(const QStringList &values)
{
    QString line;
    for (int i = 0; i < m_headerColumns.size(); ++i) {
        QString value = values.value(i);
        // A plain value that would split the row is protected like a text value.
        const bool needsQuotes = value.contains(m_separator) || value.contains(QLatin1Char('\r'))
            || value.contains(QLatin1Char('\n')) || (!m_quote.isNull() && value.contains(m_quote));
        if (m_quote.isNull()) {
            // Without a quote character such a value cannot be protected, so the line is refused
            // before any of it reaches the device.
            if (needsQuotes)
                return false;
        } else if (m_headerColumns.at(i).isText || needsQuotes) {
            // Inner quotes are escaped before the outer ones are added, or those would be escaped
            // too. With quote " and escape "", a"b becomes "a""b".
            value.replace(m_quote, m_quoteEscape);
            value = m_quote + value + m_quote;
        }
        line += value;
        // The separator follows the last value too: a and b with ; give a;b; before the newline.
        line += m_separator;
    }
    line += NativeNewline();

    // The codec substitutes what the code page lacks; a line that does not come back is refused.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    const QByteArray bytes = codec->fromUnicode(line);
    // A euro sign survives the round trip; a Greek omega does not, so its line is never written.
    if (codec->toUnicode(bytes) != line)
        return false;
    // QIODevice::write returns -1 on error and may accept fewer bytes; both count as failure.
    return m_device->write(bytes) == bytes.size();
}
