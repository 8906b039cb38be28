#pragma once

#include "ZrBaseExport.h"

#include <QString>

class QAbstractItemModel;
class QObject;
class ZrExpandedStateStoragePersistentSetting;
class ZrTreeView;

// Creates, sets up and loads a persistent expanded-state storage in one expression.
class ZRBASE_EXPORT ZrExpandedStateStoragePersistentSettingBuilder
{
public:
    ZrExpandedStateStoragePersistentSettingBuilder &withParent(QObject *parent);
    ZrExpandedStateStoragePersistentSettingBuilder &withSettingName(const QString &name);
    ZrExpandedStateStoragePersistentSettingBuilder &withModel(QAbstractItemModel *model);
    ZrExpandedStateStoragePersistentSettingBuilder &withView(ZrTreeView *view);
    ZrExpandedStateStoragePersistentSettingBuilder &withUniqueNameRole(int role);

    // Owned by the parent, or by the caller without one.
    ZrExpandedStateStoragePersistentSetting *build() const;

private:
    QObject *m_parent = nullptr;
    QString m_settingName;
    QAbstractItemModel *m_model = nullptr;
    ZrTreeView *m_view = nullptr;
    int m_uniqueNameRole = -1;
};
