/*
 * Formats raw bytes as hex dump text: the byte-array and buffer overloads reduce their argument to
 * pointer, start and length for the first dumpData, which hands appendLine up to 16 bytes at a
 * time.
 */
#include "ZrNetUtil.h"

#include "ZrByteBuffer.h"

#include <QByteArray>
#include <QChar>

#include <algorithm>

namespace {

// bytes already points at the line's first byte; offset only feeds the label, so 16 gives "0x0010:
// ".
void appendLine(QString &text, const unsigned char *bytes, unsigned int offset, unsigned int count)
{
    text += QStringLiteral("0x%1: ").arg(offset, 4, 16, QLatin1Char('0'));
    for (unsigned int i = 0; i < count; ++i)
        text += QStringLiteral("%1 ").arg(bytes[i], 2, 16, QLatin1Char('0'));
    // One blank group per missing byte keeps the characters in the same column.
    for (unsigned int i = count; i < 17; ++i)
        text += QLatin1String("   ");
    for (unsigned int i = 0; i < count; ++i) {
        // One character per byte, read as Latin-1; unprintable bytes become dots, so a newline in
        // the data cannot break the line.
        const QChar c = QChar::fromLatin1(static_cast<char>(bytes[i]));
        text += c.isPrint() ? c : QLatin1Char('.');
    }
    text += QLatin1Char('\n');
}

} // namespace

namespace ZrNetUtil {

QString dumpData(const void *data, unsigned int start, unsigned int length)
{
    QString text;
    if (!data || length == 0)
        return text;
    const auto *bytes = static_cast<const unsigned char *>(data) + start;
    // 20 bytes give a line of 16 and a line of 4.
    for (unsigned int offset = 0; offset < length; offset += 16)
        appendLine(text, bytes + offset, offset, std::min(16u, length - offset));
    return text;
}

QString dumpData(const QByteArray &data)
{
    return dumpData(data.constData(), 0, static_cast<unsigned int>(data.size()));
}

QString dumpData(const ZrByteBuffer &buffer)
{
    return dumpData(buffer.direct(), static_cast<unsigned int>(buffer.getPosition()),
                    static_cast<unsigned int>(buffer.getRemaining()));
}

} // namespace ZrNetUtil
