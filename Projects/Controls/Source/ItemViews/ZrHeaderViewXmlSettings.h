#pragma once

#include "ZrControlsExport.h"

#include <QString>

class ZrHeaderViewSettings;

// A header's column state as header-view XML.
class ZRCONTROLS_EXPORT ZrHeaderViewXmlSettings
{
public:
    // Taken unchanged, unchecked.
    explicit ZrHeaderViewXmlSettings(const QString &xml);
    explicit ZrHeaderViewXmlSettings(const ZrHeaderViewSettings &settings);
    ZrHeaderViewXmlSettings(const ZrHeaderViewXmlSettings &other);
    ZrHeaderViewXmlSettings(ZrHeaderViewXmlSettings &&other) noexcept;
    ZrHeaderViewXmlSettings &operator=(const ZrHeaderViewXmlSettings &other);
    ZrHeaderViewXmlSettings &operator=(ZrHeaderViewXmlSettings &&other) noexcept;
    ~ZrHeaderViewXmlSettings();

    QString asXml() const;
    // Throws std::runtime_error for a text that is not XML (an empty one included) or that
    // holds a section with a negative logical index.
    ZrHeaderViewSettings asSettings() const;

private:
    QString m_xml;
};
