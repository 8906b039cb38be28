#include "ZrSettingsXmlReader.h"

#include <QRect>

ZrSettingsXmlReader::ZrSettingsXmlReader(const QString &xml)
    : QXmlStreamReader(xml)
{
}

ZrSettingsXmlReader &ZrSettingsXmlReader::operator>>(QRect &rect)
{
    seek(QStringLiteral("QRect"), [&] {
        const QXmlStreamAttributes list = attributes();
        rect.setX(list.value(QStringLiteral("x")).toInt(nullptr, 10));
        rect.setY(list.value(QStringLiteral("y")).toInt(nullptr, 10));
        rect.setWidth(list.value(QStringLiteral("width")).toInt(nullptr, 10));
        rect.setHeight(list.value(QStringLiteral("height")).toInt(nullptr, 10));
    });
    return *this;
}

ZrSettingsXmlReader &ZrSettingsXmlReader::operator>>(Qt::WindowState &state)
{
    seek(QStringLiteral("WindowState"), [&] {
        state = Qt::WindowState(attributes().value(QStringLiteral("state")).toInt(nullptr, 10));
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
