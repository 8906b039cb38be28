/*
 * Holds one byte buffer, filled either with bytes copied as they are or with a text wrapped in a
 * header and compressed; reading returns whichever was stored last.
 */
#include "ZrRichText.h"

#include "ZrZLib.h"

#include <QtEndian>

ZR_IMPLEMENT_CLASSINFO(ZrRichText, nullptr)

namespace {

template <typename T>
void appendLittleEndian(QByteArray &buffer, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    buffer.append(bytes, sizeof(T));
}

} // namespace

ZrRichText::~ZrRichText() = default;

void ZrRichText::setRawData(const char *data, int size)
{
    if (!data || size < 0) {
        m_rawData.clear();
        return;
    }
    m_rawData = QByteArray(data, size);
}

void ZrRichText::setStringData(ZrString text, ZrTextContentType type)
{
    // The lengths count UTF-16 code units, as the container's readers expect.
    const uint32_t length = static_cast<uint32_t>(text.size());
    QByteArray container("ZRO1", 4);
    // A text of 5 units stores 17 here and 9 in the second length.
    appendLittleEndian<uint32_t>(container, (length + 12) % 65536);
    appendLittleEndian<uint16_t>(container, 1);
    appendLittleEndian<uint32_t>(container, (length + 4) % 65536);
    appendLittleEndian<uint16_t>(container, static_cast<uint16_t>(type));
    container.append(text.toUtf8());

    QByteArray compressed;
    // A failed compression empties the buffer, so the previous text cannot pass for the new one.
    if (ZrZLib::compress(container, compressed))
        m_rawData = compressed;
    else
        m_rawData.clear();
}

char *ZrRichText::rawData()
{
    // The pointer lasts only until the buffer is next changed or the object is destroyed.
    return m_rawData.data();
}

int ZrRichText::rawSize()
{
    return m_rawData.size();
}
