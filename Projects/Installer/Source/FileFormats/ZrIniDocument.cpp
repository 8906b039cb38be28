/*
 * Loads a whole ini file into nested maps while ZrIniFileReader walks it, so that later lookups
 * need no file access. A section enters the map with its first key/value line, which means a
 * header without entries leaves no trace.
 */
#include "ZrIniDocument.h"

#include "ZrIniFileReader.h"

ZrIniDocument::ZrIniDocument(const QString &fileName)
{
    ZrIniFileReader(fileName, [this](const QString &section, QStringView key, QStringView value) {
        auto sectionIt = m_sections.find(section);
        if (sectionIt == m_sections.end())
            sectionIt = m_sections.emplace(section, Section()).first;
        // Only the value is assigned for a known key, which keeps the first spelling of the key:
        // "Port=1" followed by "PORT=2" leaves "Port" with "2".
        auto keyIt = sectionIt->second.find(key);
        if (keyIt == sectionIt->second.end())
            sectionIt->second.emplace(key.toString(), value.toString());
        else
            keyIt->second = value.toString();
        return true;
    });
}

const QString *ZrIniDocument::value(QStringView section, QStringView key) const
{
    const auto sectionIt = m_sections.find(section);
    if (sectionIt == m_sections.end())
        return nullptr;
    const auto keyIt = sectionIt->second.find(key);
    return keyIt == sectionIt->second.end() ? nullptr : &keyIt->second;
}
