/*
 * Collects the parts of a storage in chained calls, each returning the same builder, and creates
 * the object only in build.
 */
#include "ZrExpandedStateStoragePersistentSettingBuilder.h"

#include "ZrExpandedStateStoragePersistentSetting.h"

ZrExpandedStateStoragePersistentSettingBuilder &
ZrExpandedStateStoragePersistentSettingBuilder::withParent(QObject *parent)
{
    m_parent = parent;
    return *this;
}

ZrExpandedStateStoragePersistentSettingBuilder &
ZrExpandedStateStoragePersistentSettingBuilder::withSettingName(const QString &name)
{
    m_settingName = name;
    return *this;
}

ZrExpandedStateStoragePersistentSettingBuilder &
ZrExpandedStateStoragePersistentSettingBuilder::withModel(QAbstractItemModel *model)
{
    m_model = model;
    return *this;
}

ZrExpandedStateStoragePersistentSettingBuilder &
ZrExpandedStateStoragePersistentSettingBuilder::withView(ZrTreeView *view)
{
    m_view = view;
    return *this;
}

ZrExpandedStateStoragePersistentSettingBuilder &
ZrExpandedStateStoragePersistentSettingBuilder::withUniqueNameRole(int role)
{
    m_uniqueNameRole = role;
    return *this;
}

ZrExpandedStateStoragePersistentSetting *
ZrExpandedStateStoragePersistentSettingBuilder::build() const
{
    // Each call creates another storage from the values collected so far; the builder itself is
    // not changed.
    auto *storage = new ZrExpandedStateStoragePersistentSetting(m_parent);
    storage->setSettingName(m_settingName);
    storage->setModelAndView(m_model, m_view, m_uniqueNameRole);
    // Comes last because loading needs the setting name, and the model and view should already be
    // in place. With an empty name nothing is loaded and the storage is returned all the same.
    storage->loadPersistentSetting();
    return storage;
}
