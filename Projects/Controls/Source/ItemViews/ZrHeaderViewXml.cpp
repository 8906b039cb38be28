/*
 * Converts header state to XML text and back. The writer streams the sections first and the sort
 * information after them. The parser walks the text once, tracks the element depth, gathers what
 * it finds in a ParsedDocument and checks for errors at the end, so a caller gets a complete
 * document or an exception. Reading is more lenient than writing: unreadable numbers become 0 and
 * unknown elements are passed over.
 */
#include "ZrHeaderViewXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace ZrHeaderViewXml {

namespace {

const char kInvalidStream[] = "Invalid xml stream to restore column settings in loadColumnState().";
const char kInvalidSection[] = "Invalid section found while restoring header settings in loadColumnState().";

// A missing attribute arrives as an empty text and gives 0, as does "12px". A minus sign is
// accepted, so "-3" stays -3 and reaches the index check at the end of parse().
int toInt(const QStringRef &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

QString write(const QList<Section> &sections, int sortSection, Qt::SortOrder sortOrder, AttributeOrder order)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(3);
    writer.writeStartElement(QStringLiteral("headerInfo"));
    writer.writeStartElement(QStringLiteral("sections"));
    for (const Section &section : sections) {
        const QString visible = section.visible ? QStringLiteral("true") : QStringLiteral("false");
        writer.writeStartElement(QStringLiteral("section"));
        writer.writeAttribute(QStringLiteral("logicalIndex"), QString::number(section.logicalIndex));
        // The two orders differ only in where "visible" stands, after logicalIndex or after width.
        // The parser looks attributes up by name and reads both.
        if (order == AttributeOrder::Settings)
            writer.writeAttribute(QStringLiteral("visible"), visible);
        writer.writeAttribute(QStringLiteral("position"), QString::number(section.position));
        writer.writeAttribute(QStringLiteral("width"), QString::number(section.width));
        if (order == AttributeOrder::View)
            writer.writeAttribute(QStringLiteral("visible"), visible);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("sortInfo"));
    writer.writeAttribute(QStringLiteral("section"), QString::number(sortSection));
    writer.writeAttribute(QStringLiteral("order"),
                          sortOrder == Qt::AscendingOrder ? QStringLiteral("asc") : QStringLiteral("desc"));
    // Closes the elements still open here, sortInfo and headerInfo.
    writer.writeEndDocument();
    return text;
}

ParsedDocument parse(const QString &xml)
{
    ParsedDocument document;
    QXmlStreamReader reader(xml);
    // Names are taken as written, prefixes included, as a DOM without namespaces sees them.
    reader.setNamespaceProcessing(false);
    // Counts the open elements, the current one included: in headerInfo/sections/section the
    // section is at depth 3.
    int depth = 0;
    bool containerSeen = false;
    bool inContainer = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringRef name = reader.qualifiedName();
            const QXmlStreamAttributes attributes = reader.attributes();
            if (depth == 2 && !containerSeen) {
                // The first child element of the document element holds the sections, whatever its name.
                containerSeen = true;
                inContainer = true;
            } else if (depth == 3 && inContainer && name.compare(QLatin1String("section"), Qt::CaseInsensitive) == 0) {
                ParsedSection section;
                section.logicalIndex = toInt(attributes.value(QLatin1String("logicalIndex")));
                section.position = toInt(attributes.value(QLatin1String("position")));
                section.width = toInt(attributes.value(QLatin1String("width")));
                // Keeps a missing attribute apart from an empty one; the text itself is left for
                // the caller to interpret.
                section.hasVisible = attributes.hasAttribute(QLatin1String("visible"));
                section.visible = attributes.value(QLatin1String("visible")).toString();
                document.sections.append(section);
            }
            // Accepted at any depth, unlike the sections; the first one wins and later ones are
            // ignored.
            if (!document.hasSortInfo && name == QLatin1String("sortInfo")) {
                document.hasSortInfo = true;
                document.sortSection = attributes.hasAttribute(QLatin1String("section"))
                                           ? toInt(attributes.value(QLatin1String("section")))
                                           : 0;
                const QString order = attributes.hasAttribute(QLatin1String("order"))
                                          ? attributes.value(QLatin1String("order")).toString()
                                          : QStringLiteral("asc");
                // Any text other than exactly "asc" means descending, "ASC" included.
                document.sortOrder = order == QLatin1String("asc") ? Qt::AscendingOrder : Qt::DescendingOrder;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Tested before the decrement, while depth still counts the element being closed. As
            // containerSeen stays set, later siblings of the container add no sections.
            if (depth == 2)
                inContainer = false;
            --depth;
        }
    }
    // A syntax error also ends the loop, so it shows only here, and the sections read before it
    // are discarded.
    if (reader.hasError())
        throw std::runtime_error(kInvalidStream);
    for (const ParsedSection &section : qAsConst(document.sections))
        if (section.logicalIndex < 0)
            throw std::runtime_error(kInvalidSection);
    return document;
}

} // namespace ZrHeaderViewXml
