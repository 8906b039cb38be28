#include "ZrSettingsXmlReader.h"

#include <QRect>

ZrSettingsXmlReader::ZrSettingsXmlReader(const QString &xml)
    : QXmlStreamReader(xml)
{
}

namespace {

// Stored geometry is outside input: values are kept within what a widget can have, so that no
// edge of the rectangle overflows.
constexpr int kLargest = 16777215; // QWIDGETSIZE_MAX

int bounded(const QXmlStreamAttributes &list, const QString &name, int lowest)
{
    return qBound(lowest, list.value(name).toInt(nullptr, 10), kLargest);
}

} // namespace

ZrSettingsXmlReader &ZrSettingsXmlReader::operator>>(QRect &rect)
{
    seek(QStringLiteral("QRect"), [&] {
        const QXmlStreamAttributes list = attributes();
        rect.setX(bounded(list, QStringLiteral("x"), -kLargest));
        rect.setY(bounded(list, QStringLiteral("y"), -kLargest));
        rect.setWidth(bounded(list, QStringLiteral("width"), 0));
        rect.setHeight(bounded(list, QStringLiteral("height"), 0));
    });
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
