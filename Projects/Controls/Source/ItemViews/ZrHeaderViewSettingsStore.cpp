/*
 * Turns column states into XML strings and back around a shared settings store: writing serialises
 * through ZrHeaderViewXmlSettings, and reading parses with the same class. Copies of the object
 * point to one underlying store, so a state written through one copy is read through the others.
 */
#include "ZrHeaderViewSettingsStore.h"

#include "ZrHeaderViewSettings.h"
#include "ZrHeaderViewXmlSettings.h"
#include "ZrSettingsStore.h"

ZrHeaderViewSettingsStore::ZrHeaderViewSettingsStore(const std::shared_ptr<ZrSettingsStore> &store)
    : m_store(store)
{
}

ZrHeaderViewSettingsStore::ZrHeaderViewSettingsStore(const ZrHeaderViewSettingsStore &other) = default;
ZrHeaderViewSettingsStore::ZrHeaderViewSettingsStore(ZrHeaderViewSettingsStore &&other) noexcept = default;
ZrHeaderViewSettingsStore &ZrHeaderViewSettingsStore::operator=(const ZrHeaderViewSettingsStore &other) = default;
ZrHeaderViewSettingsStore &ZrHeaderViewSettingsStore::operator=(ZrHeaderViewSettingsStore &&other) noexcept = default;
ZrHeaderViewSettingsStore::~ZrHeaderViewSettingsStore() = default;

void ZrHeaderViewSettingsStore::setSettings(const QString &key, const ZrHeaderViewSettings &settings)
{
    m_store->setString(key, ZrHeaderViewXmlSettings(settings).asXml());
}

std::optional<ZrHeaderViewSettings> ZrHeaderViewSettingsStore::settings(const QString &key)
{
    const std::optional<QString> text = m_store->stringValue(key);
    // Only a missing value ends here; a stored empty text goes on to the parser and throws.
    if (!text)
        return std::nullopt;
    return ZrHeaderViewXmlSettings(*text).asSettings();
}
