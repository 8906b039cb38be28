#include "ZrParsableCsv.h"

#include <stdexcept>
#include <string>

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The reader works on the UTF-8 bytes; a character above U+00FF has no single byte and
// becomes 0, which never occurs in what is read.
char toByte(QChar character)
{
    const ushort code = character.unicode();
    return code <= 0xFF ? static_cast<char>(code) : '\0';
}

[[noreturn]] void throwOverlap(QChar offending)
{
    throw std::runtime_error("There should be no overlap between the quote character, the set of possible "
                             "delimiters and the set of whitespace characters. Offending characters: '"
                             + QString(offending).toStdString() + "'.");
}

class Reader
{
public:
    Reader(const QString &text, const ZrCsvFormat &format)
        : m_delimiter(toByte(format.delimiter))
        , m_quote(toByte(format.quoteCharacter))
    {
        // The double quote is the quote character until the format's own is applied.
        if (m_delimiter == '"')
            throwOverlap(QLatin1Char('"'));
        if (m_quote == m_delimiter)
            throwOverlap(format.delimiter);

        m_bytes = text.toUtf8();
        const int zero = m_bytes.indexOf('\0');
        if (zero >= 0)
            m_bytes.truncate(zero);
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            m_bytes.remove(0, 3);
    }

    QList<QStringList> records()
    {
        const char *bytes = m_bytes.constData();
        const int size = m_bytes.size();
        int i = 0;
        while (i < size) {
            const char c = bytes[i];
            if (m_inQuotes) {
                if (c == m_quote) {
                    if (i + 1 == size) {
                        ++i; // a closing quote at the very end is dropped
                    } else if (bytes[i + 1] == m_delimiter || isLineBreak(bytes[i + 1])) {
                        m_inQuotes = false;
                        ++i;
                    } else if (bytes[i + 1] == m_quote) {
                        m_field += c;
                        m_field += c;
                        i += 2;
                    } else {
                        m_field += c;
                        ++i;
                    }
                } else {
                    m_field += c;
                    ++i;
                }
                continue;
            }
            if (c == m_delimiter) {
                endField();
            } else if (isLineBreak(c)) {
                if (i + 1 < size && isLineBreak(bytes[i + 1]))
                    ++i;
                endField();
                endRecord();
            } else if (c == m_quote && m_field.isEmpty()) {
                m_quoted = true;
                m_inQuotes = true;
            } else {
                m_field += c;
            }
            ++i;
        }
        if (!m_field.isEmpty() || m_quoted || (size > 0 && bytes[size - 1] == m_delimiter))
            endField();
        if (!m_record.isEmpty())
            endRecord();
        return m_records;
    }

private:
    bool isLineBreak(char c) const { return (c == kCr || c == kLf) && c != m_delimiter && c != m_quote; }

    void endField()
    {
        if (m_quoted) {
            // Pairs of quotes, taken from the start without overlap, stand for one quote.
            QByteArray value;
            value.reserve(m_field.size());
            for (int i = 0; i < m_field.size(); ++i) {
                value += m_field.at(i);
                if (m_field.at(i) == m_quote && i + 1 < m_field.size() && m_field.at(i + 1) == m_quote)
                    ++i;
            }
            m_record.append(QString::fromUtf8(value));
        } else {
            m_record.append(QString::fromUtf8(m_field));
        }
        m_field.clear();
        m_quoted = false;
    }

    void endRecord()
    {
        m_records.append(m_record);
        m_record.clear();
    }

    const char m_delimiter;
    const char m_quote;
    QByteArray m_bytes;
    QList<QStringList> m_records;
    QStringList m_record;
    QByteArray m_field;
    bool m_quoted = false;
    bool m_inQuotes = false;
};

} // namespace

ZrParsableCsv::ZrParsableCsv(const QString &text, const ZrCsvFormat &format)
    : m_text(text)
    , m_format(format)
{
}

ZrParsableCsv::ZrParsableCsv(const QString &headerLine, const QString &text, const ZrCsvFormat &format)
    : m_text(headerLine + QLatin1String("\r\n") + text)
    , m_format(format)
{
}

QList<QStringList> ZrParsableCsv::parsed() const
{
    return Reader(m_text, m_format).records();
}

ZrCsvHeaderAndRows ZrParsableCsv::parsedWithHeader() const
{
    const QList<QStringList> records = parsed();
    if (records.isEmpty())
        return ZrCsvHeaderAndRows();
    const QStringList header = records.first();
    QList<QStringList> rows;
    for (int i = 1; i < records.size(); ++i) {
        if (records.at(i).size() == header.size())
            rows.append(records.at(i));
    }
    return ZrCsvHeaderAndRows(header, rows);
}
