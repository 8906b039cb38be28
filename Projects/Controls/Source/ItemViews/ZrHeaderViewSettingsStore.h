#pragma once

#include "ZrControlsExport.h"

#include <QString>

#include <memory>
#include <optional>

class ZrHeaderViewSettings;
class ZrSettingsStore;

// Column states kept by key in a shared settings store, as header-view XML strings.
class ZRCONTROLS_EXPORT ZrHeaderViewSettingsStore
{
public:
    explicit ZrHeaderViewSettingsStore(const std::shared_ptr<ZrSettingsStore> &store);
    ZrHeaderViewSettingsStore(const ZrHeaderViewSettingsStore &other);
    ZrHeaderViewSettingsStore(ZrHeaderViewSettingsStore &&other) noexcept;
    ZrHeaderViewSettingsStore &operator=(const ZrHeaderViewSettingsStore &other);
    ZrHeaderViewSettingsStore &operator=(ZrHeaderViewSettingsStore &&other) noexcept;
    ~ZrHeaderViewSettingsStore();

    void setSettings(const QString &key, const ZrHeaderViewSettings &settings);
    // Empty without a stored value; a stored text that cannot be read throws the reader's exception.
    std::optional<ZrHeaderViewSettings> settings(const QString &key);

private:
    std::shared_ptr<ZrSettingsStore> m_store;
};
