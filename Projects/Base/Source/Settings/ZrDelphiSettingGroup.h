#pragma once

#include "ZrBaseExport.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// One section of an older-generation settings text: its name, the id of the variable group of
// that name (0 when none) and its entries in text order.
class ZRBASE_EXPORT ZrDelphiSettingGroup
{
public:
    ZrDelphiSettingGroup(const QString &name, int id)
        : m_id(id)
        , m_name(name)
    {
    }

    void addSetting(const QString &key, const QVariant &value) { m_settings.append(qMakePair(key, value)); }
    int getId() const { return m_id; }
    QString getName() const { return m_name; }
    QList<QPair<QString, QVariant>> getSettings() const { return m_settings; }

private:
    int m_id;
    QString m_name;
    QList<QPair<QString, QVariant>> m_settings;
};
