/*
 * Holds header state as XML text and converts it to and from ZrHeaderViewSettings. Building from
 * settings serialises at once, so reading the text back costs no conversion, while asSettings()
 * parses anew on each call and is the first place where a bad text shows.
 */
#include "ZrHeaderViewXmlSettings.h"

#include "ZrHeaderViewSettings.h"
#include "ZrHeaderViewXml.h"

ZrHeaderViewXmlSettings::ZrHeaderViewXmlSettings(const QString &xml)
    : m_xml(xml)
{
}

ZrHeaderViewXmlSettings::ZrHeaderViewXmlSettings(const ZrHeaderViewSettings &settings)
{
    QList<ZrHeaderViewXml::Section> sections;
    // The values follow the member order of Section; swapping two of the integers would still
    // compile.
    for (const ZrHeaderViewSettingsColumn &column : settings.columns())
        sections.append({column.logicalIndex, column.position, column.width, column.visible});
    m_xml = ZrHeaderViewXml::write(sections, settings.sortSection(), settings.sortOrder(),
                                   ZrHeaderViewXml::AttributeOrder::Settings);
}

ZrHeaderViewXmlSettings::ZrHeaderViewXmlSettings(const ZrHeaderViewXmlSettings &other) = default;
ZrHeaderViewXmlSettings::ZrHeaderViewXmlSettings(ZrHeaderViewXmlSettings &&other) noexcept = default;
ZrHeaderViewXmlSettings &ZrHeaderViewXmlSettings::operator=(const ZrHeaderViewXmlSettings &other) = default;
ZrHeaderViewXmlSettings &ZrHeaderViewXmlSettings::operator=(ZrHeaderViewXmlSettings &&other) noexcept = default;
ZrHeaderViewXmlSettings::~ZrHeaderViewXmlSettings() = default;

QString ZrHeaderViewXmlSettings::asXml() const
{
    return m_xml;
}

ZrHeaderViewSettings ZrHeaderViewXmlSettings::asSettings() const
{
    const ZrHeaderViewXml::ParsedDocument document = ZrHeaderViewXml::parse(m_xml);
    QList<ZrHeaderViewSettingsColumn> columns;
    for (const ZrHeaderViewXml::ParsedSection &section : document.sections) {
        ZrHeaderViewSettingsColumn column;
        // Only the exact text "false" hides a column; a missing attribute or "False" leaves it
        // visible.
        column.visible = section.visible != QLatin1String("false");
        column.logicalIndex = section.logicalIndex;
        column.position = section.position;
        column.width = section.width;
        columns.append(column);
    }
    // Without a sortInfo element these are the ParsedDocument defaults, section 0 ascending.
    return ZrHeaderViewSettings(columns, document.sortSection, document.sortOrder);
}
