#include "ZrSettingsXmlReader.h"

#include "ZrStoredGeometry.h"

#include <QRect>

ZrSettingsXmlReader::ZrSettingsXmlReader(const QString &xml)
    : QXmlStreamReader(xml)
{
}

ZrSettingsXmlReader &ZrSettingsXmlReader::operator>>(QRect &rect)
{
    // Stored geometry is outside input.
    seek(QStringLiteral("QRect"), [&] { rect = ZrStoredGeometry::rect(attributes()); });
    return *this;
}

ZrSettingsXmlReader &ZrSettingsXmlReader::operator>>(Qt::WindowState &state)
{
    // Only the flags a window state has.
    constexpr int known = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowActive;
    seek(QStringLiteral("WindowState"), [&] {
        state = Qt::WindowState(attributes().value(QStringLiteral("state")).toInt(nullptr, 10) & known);
    });
    return *this;
}

void ZrSettingsXmlReader::seek(const QString &name, const std::function<void()> &read)
{
    // The current token counts: a reader standing on the element takes it.
    while (!atEnd()) {
        if (isStartElement() && qualifiedName() == name) {
            read();
            while (!atEnd() && !isEndElement())
                readNext();
            readNext();
            return;
        }
        readNext();
    }
    raiseError(QStringLiteral("tag '%1' not found!").arg(name));
}
