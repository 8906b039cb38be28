/*
 * Turns a window's position into XML text and back, and keeps that text under one setting name.
 * Calls to onShow and onHide do what the chosen actions say. Loading runs from loadGeometryData
 * through extractGeometryData to setGeometry; saving runs from generateGeometryData to
 * saveGeometryData. The static methods don't use the setting name, so they also serve text from
 * elsewhere. A load that returns false has left the widget as it was.
 */
#include "ZrGeometrySettings.h"

#include "ZrApplicationImpl.h"
#include "ZrSettings.h"
#include "ZrStoredGeometry.h"
#include "ZrWindowState.h"

#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Without an application object the answer is false, so stored positions are used.
bool resetWindowPositions()
{
    const ZrApplicationImpl *application = ZrApplicationImpl::instance();
    return application && application->getResetToDefaultWindowPositions();
}

bool sameName(const QStringRef &name, const char *expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Stops at the next end element whatever its name, so the current element must have no children:
// the end of a child would be taken for its own.
void skipToEnd(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            return;
    }
}

} // namespace

bool ZrGeometrySettings::onShow(QWidget *widget) const
{
    switch (m_onShowAction) {
    case ShowGeometry:
        return loadAndApplyGeometry(widget);
    case ShowFrameGeometry:
        return loadAndApplyFrameGeometry(widget);
    default:
        return false;
    }
}

bool ZrGeometrySettings::onHide(const QWidget *widget) const
{
    if (m_onHideAction == HideSaveGeometry)
        return generateAndSaveGeometry(widget);
    return false;
}

bool ZrGeometrySettings::loadAndApplyGeometry(QWidget *widget) const
{
    if (!widget || resetWindowPositions())
        return false;
    return applyGeometryData(widget, loadGeometryData());
}

bool ZrGeometrySettings::loadAndApplyFrameGeometry(QWidget *widget) const
{
    if (!widget || resetWindowPositions())
        return false;
    return applyFrameGeometryData(widget, loadGeometryData());
}

// Without a name the text is empty; extractGeometryData turns that down and the widget stays where
// it is.
QString ZrGeometrySettings::loadGeometryData() const
{
    if (m_settingName.isEmpty())
        return QString();
    return ZrSettings::instance()->readString(m_settingName);
}

bool ZrGeometrySettings::saveGeometryData(const QString &text) const
{
    if (m_settingName.isEmpty())
        return false;
    return ZrSettings::instance()->writeString(m_settingName, text);
}

bool ZrGeometrySettings::generateAndSaveGeometry(const QWidget *widget) const
{
    // generateGeometryData gives empty text for a null widget, which would otherwise be handed on
    // to replace the stored geometry.
    if (!widget)
        return false;
    return saveGeometryData(generateGeometryData(widget));
}

QString ZrGeometrySettings::generateGeometryData(const QRect &geometry, const QRect &frameGeometry,
                                                 bool maximized)
{
    QString text;
    QXmlStreamWriter writer(&text);
    const auto writeRect = [&](const QRect &rect) {
        writer.writeAttribute(QStringLiteral("x"), QString::number(rect.x()));
        writer.writeAttribute(QStringLiteral("y"), QString::number(rect.y()));
        writer.writeAttribute(QStringLiteral("width"), QString::number(rect.width()));
        writer.writeAttribute(QStringLiteral("height"), QString::number(rect.height()));
    };
    writer.writeStartElement(QStringLiteral("widgetInfo"));
    // The writer keeps an empty element open for attributes until the next element starts, so its
    // rectangle has to be written straight after it.
    writer.writeEmptyElement(QStringLiteral("geometry"));
    writeRect(geometry);
    writer.writeEmptyElement(QStringLiteral("frameGeometry"));
    writeRect(frameGeometry);
    // Still belongs to frameGeometry, where extractGeometryData looks for it. Only the exact text
    // "true" is read back as maximised.
    writer.writeAttribute(QStringLiteral("maximized"),
                          maximized ? QStringLiteral("true") : QStringLiteral("false"));
    writer.writeEndElement();
    return text;
}

QString ZrGeometrySettings::generateGeometryData(const QWidget *widget)
{
    return widget ? ConvertWindowStateToXml(widget) : QString();
}

bool ZrGeometrySettings::extractGeometryData(const QString &text, QRect &geometry,
                                             QRect &frameGeometry, bool &maximized)
{
    // Reset first, so that a missing element leaves an empty rectangle and is noticed at the end.
    geometry = QRect();
    frameGeometry = QRect();
    maximized = false;
    if (text.isEmpty())
        return false;
    QXmlStreamReader reader(text);
    // atEnd is also true after a parse error, so malformed text ends the loops, and what was read
    // before the error still counts.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            break;
        if (!reader.isStartElement())
            continue;
        if (sameName(reader.qualifiedName(), "widgetInfo")) {
            while (!reader.atEnd()) {
                reader.readNext();
                if (reader.isEndElement())
                    break;
                if (!reader.isStartElement())
                    continue;
                if (sameName(reader.qualifiedName(), "geometry")) {
                    geometry = ZrStoredGeometry::rect(reader.attributes());
                } else if (sameName(reader.qualifiedName(), "frameGeometry")) {
                    frameGeometry = ZrStoredGeometry::rect(reader.attributes());
                    maximized = reader.attributes().value(QLatin1String("maximized"))
                        == QLatin1String("true");
                }
                // The reader reports an end for an empty element too. Left unread, the end of
                // geometry would pass for that of widgetInfo, and frameGeometry would be missed.
                skipToEnd(reader);
            }
        }
        // After a root widgetInfo there is no further end element, so this runs to the end of the
        // text and the outer loop stops.
        skipToEnd(reader);
    }
    return !geometry.isEmpty() && !frameGeometry.isEmpty();
}

bool ZrGeometrySettings::applyGeometryData(QWidget *widget, const QString &text)
{
    QRect geometry;
    QRect frameGeometry;
    bool maximized = false;
    if (!widget || !extractGeometryData(text, geometry, frameGeometry, maximized))
        return false;
    // The frame rectangle had to be valid as well, but it is not applied here, and neither is the
    // maximised state.
    widget->setGeometry(geometry);
    return true;
}

bool ZrGeometrySettings::applyFrameGeometryData(QWidget *widget, const QString &text)
{
    QRect geometry;
    QRect frame;
    bool maximized = false;
    if (!widget || !extractGeometryData(text, geometry, frame, maximized))
        return false;
    // Measures the frame on the widget as it is now. With the contents at 108, 131 sized 800 x 600
    // and the frame at 100, 100 sized 816 x 639, the differences are -8, -31, 16 and 39. A stored
    // frame at 50, 40 of that size then puts the contents at 58, 71 with 800 x 600. If both
    // rectangles are still equal, the differences are 0.
    const QRect g = widget->geometry();
    const QRect f = widget->frameGeometry();
    const int dx = f.x() - g.x();
    const int dy = f.y() - g.y();
    const int dw = f.width() - g.width();
    const int dh = f.height() - g.height();
    widget->setGeometry(frame.x() - dx, frame.y() - dy, frame.width() - dw, frame.height() - dh);
    // Comes after setGeometry, so that the window has the stored place to return to when it is
    // restored.
    if (maximized)
        widget->setWindowState(Qt::WindowMaximized);
    return true;
}
