#pragma once

#include "ZrBaseExport.h"
#include "ZrExpandedStateStorage.h"
#include "ZrExpandedStateStoragePersistentSettingBuilder.h"

#include <QString>

// The expanded state of a tree view, kept as UTF-8 bytes in a binary setting.
class ZRBASE_EXPORT ZrExpandedStateStoragePersistentSetting : public ZrExpandedStateStorage
{
    Q_OBJECT

public:
    explicit ZrExpandedStateStoragePersistentSetting(QObject *parent = nullptr);

    void setSettingName(const QString &name) { m_settingName = name; }
    void loadPersistentSetting();
    void storePersistentSetting();

    static ZrExpandedStateStoragePersistentSettingBuilder builder();

private:
    bool isSettingNameValid() const { return !m_settingName.isEmpty(); }

    QString m_settingName;
};
