/*
 * Splits a delimited text file into records and fields, decoding it as it goes. open reads the
 * first record to learn the columns, then either keeps it as the header or rewinds. readLine has
 * readRecord collect one record, which may span several physical lines, and passes the text to
 * parseCsvLine. Both steps use FieldScanner, so they agree on what counts as quoted. A failed
 * record leaves an error text that blocks further reading until the next open.
 */
#include "ZrCsvReader.h"

#include <QTextCodec>
#include <QTextDecoder>

namespace {

// The field state machine of parseCsvLine; the record reader runs the same one to tell a line
// feed inside a quoted field from one that ends the record.
class FieldScanner
{
public:
    // AfterQuote covers the stretch between a closing quote and the next separator. InField serves
    // quoted and plain fields alike; m_quoted tells them apart.
    enum class State { StartOfField, InField, AfterQuote };

    FieldScanner(const QChar &separator, const QChar &quote)
        : m_separator(separator)
        , m_quote(quote)
    {
    }

    bool inQuotedField() const { return m_state == State::InField && m_quoted; }

    // Runs over text from position i; fields, when given, receive the finished fields.
    void scan(const QString &text, int i, QStringList *fields)
    {
        const int size = text.size();
        for (; i < size; ++i) {
            const QChar c = text.at(i);
            switch (m_state) {
            case State::StartOfField:
                // A null quote character switches quoting off. A quote opens a quoted field only
                // as the first character; in ab"c it is ordinary text.
                if (!m_quote.isNull() && c == m_quote) {
                    m_quoted = true;
                    m_current.clear();
                    m_state = State::InField;
                } else if (c == m_separator) {
                    // A separator where a field should start means an empty field: a;;b gives "a",
                    // "" and "b".
                    if (fields)
                        fields->append(QString());
                } else {
                    m_quoted = false;
                    m_current = c;
                    m_state = State::InField;
                }
                break;
            case State::InField:
                if (m_quoted) {
                    if (c != m_quote) {
                        m_current += c;
                    } else if (i + 1 < size && text.at(i + 1) == m_quote) {
                        m_current += c;
                        // Steps over the second quote of the pair, which would otherwise be taken
                        // for the closing one.
                        ++i;
                    } else {
                        // A quoted field is stored at its closing quote, even when empty, so
                        // neither the separator after it nor finish adds it again.
                        if (fields)
                            fields->append(m_current);
                        m_current.clear();
                        m_quoted = false;
                        m_state = State::AfterQuote;
                    }
                } else if (c == m_separator) {
                    if (fields)
                        fields->append(m_current);
                    m_current.clear();
                    m_state = State::StartOfField;
                } else {
                    m_current += c;
                }
                break;
            case State::AfterQuote:
                // Characters after the closing quote are dropped: "a"x;b gives a and b.
                if (c == m_separator)
                    m_state = State::StartOfField;
                break;
            }
        }
        // The record reader needs only the state, not the text.
        if (!fields)
            m_current.clear();
    }

    // Adds the last field, which no separator ends. An empty rest adds nothing, so a;b; gives two
    // fields, and readLine pads the record to the column count.
    void finish(QStringList &fields)
    {
        if (!m_current.isEmpty())
            fields.append(m_current);
    }

private:
    QChar m_separator;
    QChar m_quote;
    State m_state = State::StartOfField;
    bool m_quoted = false;
    QString m_current;
};

} // namespace

ZrCsvReader::ZrCsvReader() = default;

ZrCsvReader::~ZrCsvReader() = default;

bool ZrCsvReader::open(const QString &fileName, bool hasHeader, const QChar &separator, const QChar &quote,
                       const QString &codecName)
{
    close();
    m_columns.clear();

    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;

    m_hasHeader = hasHeader;
    m_separator = separator;
    m_quote = quote;
    m_codecName = codecName;
    // Zero while the first record is read, so that it is not padded to the width of an earlier
    // file.
    m_columnCount = 0;
    m_lineNumber = 0;
    m_errorString.clear();
    m_errorLine = 0;

    // An unknown name keeps the character set the reader had; a fresh reader decodes Latin-1.
    if (QTextCodec *codec = QTextCodec::codecForName(codecName.toLatin1()))
        m_codec = codec;
    resetDecoder();

    QStringList first;
    if (!readLine(first)) {
        // An empty file is an error if a header is expected; otherwise it opens with no columns
        // and no records.
        if (hasError() || hasHeader) {
            m_file.close();
            return false;
        }
        return true;
    }

    m_columnCount = static_cast<unsigned int>(first.size());
    if (hasHeader) {
        m_columns = first;
    } else {
        // The first record is read again as data, decoded exactly as the first time.
        m_file.seek(0);
        m_lineNumber = 0;
        resetDecoder();
    }
    return true;
}

// Leaves columns and error in place, so both can still be read after closing.
void ZrCsvReader::close()
{
    if (m_file.isOpen())
        m_file.close();
}

bool ZrCsvReader::isOpen() const
{
    return m_file.isOpen();
}

QString ZrCsvReader::fileName() const
{
    return m_file.fileName();
}

// Returns false at the end of the file as well as on an error; hasError tells the two apart.
bool ZrCsvReader::readLine(QStringList &fields)
{
    if (!m_file.isOpen() || m_file.atEnd() || hasError())
        return false;

    QString text;
    if (!readRecord(text))
        return false;

    fields = parseCsvLine(text, m_separator, m_quote);
    // Short records are filled up, long ones keep their extra fields. With three columns, a;b
    // becomes "a", "b", "" and a blank line three empty fields.
    while (m_columnCount != 0 && static_cast<unsigned int>(fields.size()) < m_columnCount)
        fields.append(QString());
    return true;
}

bool ZrCsvReader::readLine(QMap<QString, QString> &values)
{
    QStringList fields;
    if (!readLine(fields))
        return false;
    // Fields beyond the header are ignored, and without a header nothing is stored. The map is not
    // cleared first, so other keys already in it remain.
    const int count = qMin(fields.size(), m_columns.size());
    for (int i = 0; i < count; ++i)
        values[m_columns.at(i)] = fields.at(i);
    return true;
}

QStringList ZrCsvReader::parseCsvLine(const QString &text, const QChar &separator, const QChar &quote)
{
    QStringList fields;
    FieldScanner scanner(separator, quote);
    scanner.scan(text, 0, &fields);
    scanner.finish(fields);
    return fields;
}

QStringList ZrCsvReader::columns() const
{
    return m_columns;
}

// Counts the fields of the first record, so it is set even without a header, when columns() is
// empty.
unsigned int ZrCsvReader::columnCount() const
{
    return m_columnCount;
}

QString ZrCsvReader::columnName(unsigned int index) const
{
    return index < static_cast<unsigned int>(m_columns.size()) ? m_columns.at(static_cast<int>(index)) : QString();
}

// Ignores case and returns the first match, or -1 if there is none.
int ZrCsvReader::column(const QString &name) const
{
    const QString wanted = name.toUpper();
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).toUpper() == wanted)
            return i;
    }
    return -1;
}

bool ZrCsvReader::hasError() const
{
    // The text doubles as the error flag, so a reason passed to fail must not be empty.
    return !m_errorString.isEmpty();
}

QString ZrCsvReader::errorString() const
{
    return m_errorString;
}

int ZrCsvReader::errorLine() const
{
    return m_errorLine;
}

// Collects physical lines until one ends with a line feed outside a quoted field, or the file
// ends; the line end that closes the record is removed.
bool ZrCsvReader::readRecord(QString &text)
{
    text.clear();
    FieldScanner scanner(m_separator, m_quote);
    qint64 bytes = 0;
    const int firstLine = m_lineNumber + 1;
    // Room for one byte more than a record may take, which shows an over-long record.
    if (m_buffer.size() < maxRecordBytes + 2)
        m_buffer.resize(static_cast<int>(maxRecordBytes + 2));
    while (!m_file.atEnd()) {
        ++m_lineNumber;
        // QFile::readLine stores at most one byte less than the size given, keeping room for a
        // terminating null. After 1000 bytes of a record it may read 1048576 - 1000 + 1 = 1047577
        // more, a total of 1048577, one over the limit and enough for the test below.
        const qint64 read = m_file.readLine(m_buffer.data(), maxRecordBytes - bytes + 2);
        if (read <= 0)
            break;
        bytes += read;
        if (bytes > maxRecordBytes)
            return fail(QStringLiteral("The record that starts at line %1 is longer than %2 bytes")
                            .arg(firstLine)
                            .arg(maxRecordBytes));

        const char *line = m_buffer.constData();
        const int size = static_cast<int>(read);
        // Start of the newly decoded part. The scanner keeps its state between lines and must not
        // see earlier text twice.
        const int scanned = text.size();
        if (m_decoder) {
            text += m_decoder->toUnicode(line, size);
            // The decoder holds back an incomplete character until the next call; at the end of
            // the file, such a rest means a truncated character.
            if (m_decoder->hasFailure() || (m_file.atEnd() && m_decoder->needsMoreData()))
                return fail(QStringLiteral("The text at line %1 is not valid in the character set %2")
                                .arg(m_lineNumber)
                                .arg(QString::fromLatin1(m_codec->name())));
        } else {
            text += QString::fromLatin1(line, size);
        }
        scanner.scan(text, scanned, nullptr);

        // The byte and the decoded character are both tested, because in a multi-byte character
        // set the byte 0x0A can belong to another character. A line feed inside quotes stays in
        // the text, so an unclosed quote pulls in the following lines until a closing quote, the
        // end of the file or the size limit.
        if (line[size - 1] == '\n' && text.endsWith(QLatin1Char('\n')) && !scanner.inQuotedField()) {
            text.chop(1);
            if (text.endsWith(QLatin1Char('\r')))
                text.chop(1);
            break;
        }
    }
    return true;
}

void ZrCsvReader::resetDecoder()
{
    // A new decoder forgets any half-read character. Without a codec it is null, and readRecord
    // falls back to Latin-1.
    m_decoder.reset(m_codec ? m_codec->makeDecoder() : nullptr);
}

// Returns false so that readRecord can report and leave in one statement. The line stored is the
// one reached, which may lie after the record's first line.
bool ZrCsvReader::fail(const QString &reason)
{
    m_errorString = reason;
    m_errorLine = m_lineNumber;
    return false;
}
