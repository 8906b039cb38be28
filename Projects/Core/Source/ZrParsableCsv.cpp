/*
 * Splits CSV text into records of string fields. ZrParsableCsv keeps only the text and the format;
 * a parse call builds a Reader, whose constructor checks the format and prepares the UTF-8 bytes,
 * and whose records() walks them once. That walk gathers raw bytes in m_field, endField turns them
 * into a string of the current record, and endRecord moves the record to the result. The results
 * pile up in the Reader's members, so a Reader serves for one call of records().
 */
#include "ZrParsableCsv.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The format checks compare Latin-1 values; a character above U+00FF has none and becomes 0.
char toByte(QChar character)
{
    const ushort code = character.unicode();
    return code <= 0xFF ? static_cast<char>(code) : '\0';
}

// The reader works on the UTF-8 bytes and matches a format character by its whole UTF-8
// sequence, so a character from U+0080 up never matches part of another. A character above
// U+00FF, or U+0000 (where reading ends), matches nothing.
class Token
{
public:
    explicit Token(QChar character)
    {
        if (toByte(character) != '\0')
            m_bytes = QString(character).toUtf8();
    }

    // Whether the token stands at position i of bytes[0, size).
    bool at(const char *bytes, int i, int size) const
    {
        const int length = m_bytes.size();
        // The length test keeps an empty token from matching everywhere, which would leave the
        // reading loop advancing by zero bytes.
        return length > 0 && i + length <= size && std::memcmp(bytes + i, m_bytes.constData(), size_t(length)) == 0;
    }
    int size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }
    bool is(char c) const { return m_bytes.size() == 1 && m_bytes.at(0) == c; }

private:
    // Empty when the character can match nothing.
    QByteArray m_bytes;
};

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
        : m_delimiter(format.delimiter)
        , m_quote(format.quoteCharacter)
    {
        // The double quote is the quote character until the format's own is applied.
        const char delimiter = toByte(format.delimiter);
        if (delimiter == '"')
            throwOverlap(QLatin1Char('"'));
        // Two different characters above U+00FF are refused here too, since toByte maps both to 0.
        if (toByte(format.quoteCharacter) == delimiter)
            throwOverlap(format.delimiter);

        m_bytes = text.toUtf8();
        // In UTF-8 a zero byte stands only for U+0000, so this cut cannot split another character.
        const int zero = m_bytes.indexOf('\0');
        if (zero >= 0)
            m_bytes.truncate(zero);
        // A byte order mark left in place would join the first field and keep a quote after it
        // from opening a quoted field.
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            m_bytes.remove(0, 3);
    }

    QList<QStringList> records()
    {
        const char *bytes = m_bytes.constData();
        const int size = m_bytes.size();
        const int quoteSize = m_quote.size();
        int i = 0;
        while (i < size) {
            if (m_inQuotes) {
                if (m_quote.at(bytes, i, size)) {
                    const int next = i + quoteSize;
                    if (next == size) {
                        // m_inQuotes stays set, but the loop ends here and m_quoted still gets the
                        // field recorded below.
                        i = next; // a closing quote at the very end is dropped
                    } else if (m_delimiter.at(bytes, next, size) || isLineBreak(bytes[next])) {
                        // Only the quoted state ends here; the delimiter or line break is left for
                        // the unquoted branch, which ends the field.
                        m_inQuotes = false;
                        i = next;
                    } else if (m_quote.at(bytes, next, size)) {
                        // Both quotes are kept because endField reduces pairs: "a""b" is gathered
                        // as a""b and becomes a"b.
                        m_field += m_quote.bytes();
                        m_field += m_quote.bytes();
                        i = next + quoteSize;
                    } else {
                        // A lone quote inside a quoted field is ordinary text.
                        m_field += m_quote.bytes();
                        i = next;
                    }
                } else {
                    m_field += bytes[i];
                    ++i;
                }
                continue;
            }
            if (m_delimiter.at(bytes, i, size)) {
                endField();
                i += m_delimiter.size();
            } else if (isLineBreak(bytes[i])) {
                // Two adjacent break characters end one record, so "a\n\nb" gives two records,
                // while "a\r\n\r\nb" has a record with one empty field between them.
                if (i + 1 < size && isLineBreak(bytes[i + 1]))
                    ++i;
                endField();
                endRecord();
                // A quote opens a quoted field only at the field's start; in 5" it stays text.
                ++i;
            } else if (m_quote.at(bytes, i, size) && m_field.isEmpty()) {
                m_quoted = true;
                m_inQuotes = true;
                i += quoteSize;
            } else {
                m_field += bytes[i];
                ++i;
            }
        }
        // The last field has no terminator. "a," needs a second, empty field and a closing "" an
        // empty one, but text that ends with a line break adds nothing.
        if (!m_field.isEmpty() || m_quoted || (m_delimiter.size() > 0 && m_bytes.endsWith(m_delimiter.bytes())))
            endField();
        if (!m_record.isEmpty())
            endRecord();
        return m_records;
    }

private:
    // A CR or LF that the format uses as delimiter or quote no longer ends records.
    bool isLineBreak(char c) const { return (c == kCr || c == kLf) && !m_delimiter.is(c) && !m_quote.is(c); }

    void endField()
    {
        if (m_quoted) {
            // Pairs of quotes, taken from the start without overlap, stand for one quote.
            const QByteArray &quote = m_quote.bytes();
            const char *bytes = m_field.constData();
            const int size = m_field.size();
            QByteArray value;
            value.reserve(size);
            for (int i = 0; i < size;) {
                if (m_quote.at(bytes, i, size)) {
                    value += quote;
                    i += quote.size();
                    // Skips the second quote of a pair, so three quotes in a row come out as two.
                    if (m_quote.at(bytes, i, size))
                        i += quote.size();
                } else {
                    value += bytes[i++];
                }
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

    const Token m_delimiter;
    const Token m_quote;
    QByteArray m_bytes;
    QList<QStringList> m_records;
    QStringList m_record;
    // Raw bytes of the current field, with quote pairs not yet reduced.
    QByteArray m_field;
    // Lasts until the field ends, whereas m_inQuotes ends at the closing quote.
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
        // Records of another length are dropped silently; a blank line's single empty field
        // survives only under a one-column header.
        if (records.at(i).size() == header.size())
            rows.append(records.at(i));
    }
    return ZrCsvHeaderAndRows(header, rows);
}
