/*
 * Links the expanded-state text of the base class with ZrSettings; without a setting name both
 * loading and storing do nothing.
 */
#include "ZrExpandedStateStoragePersistentSetting.h"

#include "ZrSettings.h"

ZrExpandedStateStoragePersistentSetting::ZrExpandedStateStoragePersistentSetting(QObject *parent)
    : ZrExpandedStateStorage(parent)
{ }

void ZrExpandedStateStoragePersistentSetting::loadPersistentSetting()
{
    if (isSettingNameValid())
        loadExpandedState(QString::fromUtf8(ZrSettings::instance()->readBinary(m_settingName)));
}

void ZrExpandedStateStoragePersistentSetting::storePersistentSetting()
{
    // The encoding must match fromUtf8 in loadPersistentSetting, or non-ASCII characters in the
    // state come back changed.
    if (isSettingNameValid())
        ZrSettings::instance()->writeBinary(m_settingName, saveExpandedState().toUtf8());
}

ZrExpandedStateStoragePersistentSettingBuilder ZrExpandedStateStoragePersistentSetting::builder()
{
    return ZrExpandedStateStoragePersistentSettingBuilder();
}
