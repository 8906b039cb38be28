/*
 * Each operator emits one element whose values are attributes in decimal text, into the string
 * given at construction. It returns the writer so that calls can be chained.
 */
#include "ZrSettingsXmlWriter.h"

#include <QRect>
#include <QVariant>

ZrSettingsXmlWriter::ZrSettingsXmlWriter(QString *target)
    : QXmlStreamWriter(target)
{
}

ZrSettingsXmlWriter &ZrSettingsXmlWriter::operator<<(const QRect &rect)
{
    writeStartElement(QStringLiteral("QRect"));
    writeAttribute(QStringLiteral("x"), QVariant(rect.x()).toString());
    writeAttribute(QStringLiteral("y"), QVariant(rect.y()).toString());
    writeAttribute(QStringLiteral("width"), QVariant(rect.width()).toString());
    writeAttribute(QStringLiteral("height"), QVariant(rect.height()).toString());
    writeEndElement();
    return *this;
}

ZrSettingsXmlWriter &ZrSettingsXmlWriter::operator<<(const QFlags<Qt::WindowState> &state)
{
    writeStartElement(QStringLiteral("WindowState"));
    // The flags are combined into one number: maximised (2) and active (8) are stored as 10.
    writeAttribute(QStringLiteral("state"), QVariant(int(state)).toString());
    writeEndElement();
    return *this;
}
