/*
 * Saves a widget's position and size as a small XML text and applies it again. Writing stores both
 * the inner and the frame rectangle, the latter with the maximized flag; reading picks one of the
 * two by the frame argument and ignores the other.
 */
#include "ZrWindowState.h"

#include "ZrStoredGeometry.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Attributes go to the element started last, so this must follow directly on writeEmptyElement.
void writeRect(QXmlStreamWriter &writer, const QRect &rect)
{
    writer.writeAttribute(QStringLiteral("x"), QString::number(rect.x()));
    writer.writeAttribute(QStringLiteral("y"), QString::number(rect.y()));
    writer.writeAttribute(QStringLiteral("width"), QString::number(rect.width()));
    writer.writeAttribute(QStringLiteral("height"), QString::number(rect.height()));
}

// Reads up to the next end element, as the format's readers always did.
void skipElement(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            return;
    }
}

int screenNumber(const QPoint &point)
{
    return QApplication::desktop()->screenNumber(point);
}

void applyElement(QWidget *window, const QXmlStreamReader &reader, bool frame)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QRect stored = ZrStoredGeometry::rect(attributes);
    // The inner rectangle is applied as it is; the maximized flag plays no part here.
    if (!frame) {
        window->setGeometry(stored);
        return;
    }
    if (attributes.value(QLatin1String("maximized")) == QLatin1String("true")) {
        const int current = screenNumber(window->frameGeometry().center());
        const int target = screenNumber(stored.center());
        // A negative number means no screen was found, and the window then stays where it is.
        // Otherwise it moves by the difference of the screen origins: from (100, 50) on a screen
        // at (0, 0) to one at (1920, 0) gives (2020, 50), so that it is maximized on the stored
        // screen.
        if (current != target && current >= 0 && target >= 0) {
            const QDesktopWidget *desktop = QApplication::desktop();
            window->move(window->pos() + desktop->screenGeometry(target).topLeft()
                         - desktop->screenGeometry(current).topLeft());
        }
        window->showMaximized();
        return;
    }
    window->move(stored.topLeft());
    // The stored size includes the frame but resize does not, so the present frame margins come
    // off: a stored width of 1016 with a frame of 816 around a window of 800 gives 1000.
    window->resize(stored.width() - (window->frameGeometry().width() - window->width()),
                   stored.height() - (window->frameGeometry().height() - window->height()));
}

} // namespace

QString ConvertWindowStateToXml(const QWidget *window)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("widgetInfo"));
    writer.writeEmptyElement(QStringLiteral("geometry"));
    writeRect(writer, window->geometry());
    writer.writeEmptyElement(QStringLiteral("frameGeometry"));
    writeRect(writer, window->frameGeometry());
    writer.writeAttribute(QStringLiteral("maximized"),
                          window->isMaximized() ? QStringLiteral("true") : QStringLiteral("false"));
    writer.writeEndElement();
    return xml;
}

void ApplyWindowStateFromXml(QWidget *window, const QString &xml, bool frame)
{
    const QString wanted = frame ? QStringLiteral("frameGeometry") : QStringLiteral("geometry");
    QXmlStreamReader reader(xml);
    bool inside = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            // An end element outside widgetInfo stops the reading.
            if (!inside)
                return;
            inside = false;
        } else if (reader.isStartElement()) {
            if (!inside && reader.name() == QLatin1String("widgetInfo"))
                inside = true;
            else if (inside && reader.name() == wanted)
                applyElement(window, reader, frame);
            // Consumes the child's own end element. Otherwise the end of geometry would clear the
            // inside flag and the frameGeometry after it would be missed.
            if (reader.isStartElement() && reader.name() != QLatin1String("widgetInfo"))
                skipElement(reader);
        }
    }
}
