/*
 * Reads just enough of a plug-in file to describe it in a list; the records themselves stay
 * unread. fromFile checks the fixed header, then readStringTable follows an offset to the named
 * properties, fills in defaults and returns, so both work on one shared file position.
 * GetPlugInInfo wraps this in a heap object and discards it when the header is rejected.
 */
#include "ZrPlugInInfo.h"

#include "ZrPlugInFile.h"
#include "ZrStockIcon.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <cstring>

namespace {

// Builds the value from the last byte down, so the result does not depend on the machine's byte
// order: 34 12 (hex) gives 0x1234. A short read returns false and leaves value as it was.
template <typename T>
bool readLittleEndian(QFile &file, T &value)
{
    unsigned char bytes[sizeof(T)];
    if (file.read(reinterpret_cast<char *>(bytes), sizeof(T)) != qint64(sizeof(T)))
        return false;
    std::make_unsigned_t<T> bits = 0;
    for (int i = int(sizeof(T)) - 1; i >= 0; --i)
        bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | bytes[i]);
    value = static_cast<T>(bits);
    return true;
}

// A marked string value; null for a null marker, the end of the file or a damaged count.
QString readStringValue(QFile &file, const QTextCodec *codec, bool *isNull)
{
    *isNull = true;
    char marker;
    if (!file.getChar(&marker) || marker == ZrPlugInFile::m_cNull)
        return QString();
    quint64 count = 0;
    // Each byte adds seven bits, highest group first, as long as its top bit is set; a ninth byte
    // adds all eight. 81 05 (hex) gives 1 * 128 + 5 = 133.
    for (int i = 0; i < 9; ++i) {
        char byte;
        if (!file.getChar(&byte))
            return QString();
        if (i == 8) {
            count = (count << 8) | uint8_t(byte);
            break;
        }
        count = (count << 7) | (uint8_t(byte) & 0x7F);
        if (!(uint8_t(byte) & 0x80))
            break;
    }
    // Compared with the bytes left in the file, so a wrong count cannot cause a huge read.
    if (count < 1 || count > quint64(file.size() - file.pos()))
        return QString();
    QByteArray bytes = file.read(qint64(count));
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    *isNull = false;
    return codec->toUnicode(bytes);
}

} // namespace

ZrPlugInInfo::ZrPlugInInfo() : m_codec(ZrPlugInFile::GetDefaultFileCodec()) {}

ZrPlugInInfo::~ZrPlugInInfo() = default;

int ZrPlugInInfo::fromFile(const QString &path)
{
    m_file = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int16_t generation = 0;
    if (!readLittleEndian(file, generation) || generation != 0)
        return 0;
    const QByteArray magic = file.read(14);
    if (magic.size() < 14 || !magic.startsWith("ZRPLUGIN"))
        return 0;
    int8_t version = 0, revision = 0;
    readLittleEndian(file, version);
    readLittleEndian(file, revision);
    m_formatVersion = version;
    m_formatRevision = revision;
    const QByteArray key = file.read(16);
    if (key.isEmpty())
        return 0;
    m_headerKey = m_codec->toUnicode(key).trimmed();
    // Consumes the eight-byte offset, jumps to the table and comes back, so the two counts below
    // are read from right behind the offset.
    readStringTable(file);
    int16_t tables = 0;
    int32_t records = 0;
    readLittleEndian(file, tables);
    readLittleEndian(file, records);
    m_tableCount = tables;
    m_recordCount = records;
    m_installed = false;
    if (m_headerKey.isEmpty() && m_group == QLatin1String("Katalog"))
        m_checked = false;
    return 1;
}

void ZrPlugInInfo::readStringTable(QFile &file)
{
    int64_t offset = 0;
    readLittleEndian(file, offset);
    const qint64 position = file.pos();
    if (offset > 0 && file.seek(offset)) {
        for (;;) {
            bool isNull = true;
            const QString key = readStringValue(file, m_codec, &isNull);
            if (isNull)
                break;
            // The GUID is 16 raw bytes with neither marker nor count, so it has to be taken before
            // the general value read.
            if (key == QLatin1String("GUID")) {
                char bytes[16];
                if (file.read(bytes, 16) != 16)
                    break;
                std::memcpy(&m_identifier, bytes, 16);
                continue;
            }
            const QString value = readStringValue(file, m_codec, &isNull);
            if (key == QLatin1String("NAME"))
                m_name = value;
            else if (key == QLatin1String("GROUP"))
                m_group = value;
            else if (key == QLatin1String("DESCRIPTION"))
                m_description = value;
            else if (key == QLatin1String("SWITCHABLE"))
                m_switchable = value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
        }
    }
    // baseName stops at the first dot: tools.v2.pli is shown as tools.
    if (m_name.isEmpty())
        m_name = QFileInfo(m_file).baseName();
    if (m_group.isEmpty())
        m_group = QStringLiteral("Sonstige");
    file.seek(position);
}

QIcon ZrPlugInInfo::icon() const
{
    return m_switchable ? ZrStockIcon::plugin(16) : ZrStockIcon::plugin_star(16);
}

ZrPlugInInfo *GetPlugInInfo(const QString &path, int)
{
    auto *info = new ZrPlugInInfo;
    if (info->fromFile(path))
        return info;
    delete info;
    return nullptr;
}
